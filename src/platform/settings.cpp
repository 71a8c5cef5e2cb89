#include "platform/settings.h"

#include <QSettings>

#include <cmath>
#include <limits>
#include <memory>

namespace Settings {

namespace {

QString &storeFile()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> openStore()
{
    if (!storeFile().isEmpty())
        return std::make_unique<QSettings>(storeFile(), QSettings::IniFormat);
    // The platform's own per-user store: on Linux ~/.config/Kelvora/Kelvora.conf, the file that
    // scripts/run.sh writes the data folder into.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                                       QStringLiteral("Kelvora"));
}

QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

[[noreturn]] void typeMismatch()
{
    throw ConversionError(QStringLiteral("Type mismatch"));
}

// The number a stored text holds; throws when it holds none.
double numberIn(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        typeMismatch();
    bool ok = false;
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return double(whole);
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        typeMismatch();
    return value;
}

} // namespace

QString text(const QString &section, const QString &key, const QString &defaultValue)
{
    const auto store = openStore();
    const QVariant value = store->value(path(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

void setText(const QString &section, const QString &key, const QString &value)
{
    const auto store = openStore();
    store->setValue(path(section, key), value);
    store->sync();
}

QString text(Key key, const QString &defaultValue)
{
    return text(QString::fromLatin1(key.section), QString::fromLatin1(key.name), defaultValue);
}

void setText(Key key, const QString &value)
{
    setText(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}

qint32 toWholeNumber(const QString &text)
{
    const double rounded = std::nearbyint(numberIn(text)); // the default rounding mode: half to even
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        throw ConversionError(QStringLiteral("Overflow"));
    return qint32(rounded);
}

bool toYesNo(const QString &text)
{
    return numberIn(text) != 0.0;
}

qint32 wholeNumber(Key key, qint32 defaultValue)
{
    return toWholeNumber(text(key, QString::number(defaultValue)));
}

bool yesNo(Key key, bool defaultValue)
{
    return toYesNo(text(key, defaultValue ? QStringLiteral("-1") : QStringLiteral("0")));
}

void setYesNo(Key key, bool value)
{
    setText(key, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

void setWholeNumber(Key key, qint32 value)
{
    setText(key, QString::number(value));
}

void useStoreFile(const QString &iniFile)
{
    storeFile() = iniFile;
}

} // namespace Settings

#include "platform/settings.h"

#include <QSettings>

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
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                                       QStringLiteral("Kelvora"));
}

QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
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

void useStoreFile(const QString &iniFile)
{
    storeFile() = iniFile;
}

} // namespace Settings

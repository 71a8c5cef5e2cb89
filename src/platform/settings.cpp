#include "platform/settings.h"

#include "platform/dberror.h"
#include "platform/fileswap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {

namespace {

QString &storeFile()
{
    static QString file;
    return file;
}

QString storePath()
{
    if (!storeFile().isEmpty())
        return storeFile();
    // The platform's own per-user store: on Linux ~/.config/Kelvora/Kelvora.conf, the file that
    // scripts/run.sh writes the data folder into.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvora"), QStringLiteral("Kelvora"))
        .fileName();
}

// The store's file is in the INI form of Qt's settings: "[Section]" lines, then "key=value" lines,
// names escaped as "%20" and the like, values escaped with backslashes and quoted where needed.
// Values are kept as the file writes them, so a save leaves every entry it does not change as it was.
// The program reads and writes the form itself rather than through QSettings because Qt 6.4's
// QSettings::sync, on a disk that fills up while it writes, renames the short file over the store and
// reports no error (status() stays NoError): a family's settings would be lost without a word. It can
// go when QSettings, on a full disk, keeps the old store and reports QSettings::AccessError; the
// full-disk tests of the settings (tests/app, tst_settings) then hold for QSettings as well.
struct StoreEntry
{
    QString key;
    QByteArray written;
};

struct StoreSection
{
    QString name;
    std::vector<StoreEntry> entries;
};

using Store = std::vector<StoreSection>;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString unescapedName(const QByteArray &written)
{
    QString name;
    QByteArray run;
    const auto flush = [&] {
        name += QString::fromUtf8(run);
        run.clear();
    };
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char c = written.at(i);
        if (c == '\\') {
            run += '/';
            continue;
        }
        const bool wide = c == '%' && i + 1 < written.size() && written.at(i + 1) == 'U';
        const qsizetype digits = wide ? 4 : 2;
        const qsizetype start = i + (wide ? 2 : 1);
        if (c != '%' || start + digits > written.size()) {
            run += c;
            continue;
        }
        int code = 0;
        bool ok = true;
        for (qsizetype d = 0; d < digits; ++d) {
            const int value = hexValue(written.at(start + d));
            ok = ok && value >= 0;
            code = code * 16 + value;
        }
        if (!ok) {
            run += c;
            continue;
        }
        flush();
        name += QChar(char16_t(code));
        i = start + digits - 1;
    }
    flush();
    return name;
}

QByteArray escapedName(const QString &name)
{
    QByteArray written;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == u'/')
            written += '\\';
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                 || c == u'-' || c == u'.')
            written += char(c);
        else if (c <= 0xff)
            written += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            written += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
    return written;
}

// The text of a written value: quotes group, backslashes escape; a leading "@@" stands for "@";
// "@Invalid()" is no value, "@String(text)" the text.
QString unescapedValue(const QByteArray &written, bool *isValue)
{
    *isValue = written != "@Invalid()";
    QString text;
    QByteArray run;
    const auto flush = [&] {
        text += QString::fromUtf8(run);
        run.clear();
    };
    bool quoted = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char c = written.at(i);
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c != '\\' || i + 1 == written.size()) {
            run += c;
            continue;
        }
        const char next = written.at(++i);
        switch (next) {
        case 'a': run += '\a'; break;
        case 'b': run += '\b'; break;
        case 'f': run += '\f'; break;
        case 'n': run += '\n'; break;
        case 'r': run += '\r'; break;
        case 't': run += '\t'; break;
        case 'v': run += '\v'; break;
        case 'x':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            // One UTF-16 unit of every digit that follows, as Qt's settings read it: a surrogate
            // written alone comes back alone, a pair written as two escapes comes back whole.
            const int base = next == 'x' ? 16 : 8;
            uint code = next == 'x' ? 0 : uint(next - '0');
            while (i + 1 < written.size()) {
                const int digit = hexValue(written.at(i + 1));
                if (digit < 0 || digit >= base)
                    break;
                code = (code * uint(base) + uint(digit)) & 0xffff;
                ++i;
            }
            flush();
            if (next != 'x' || hexValue(written.at(i)) >= 0)
                text += QChar(char16_t(code));
            break;
        }
        default: run += next; break;
        }
    }
    flush();
    // Qt's settings write a text holding a null character as "@String(text)".
    if (text.startsWith(QLatin1String("@String(")) && text.endsWith(QLatin1Char(')')))
        return text.mid(8, text.size() - 9);
    if (text.startsWith(QLatin1String("@@")))
        text.remove(0, 1);
    return text;
}

// Written as Qt's settings write it: the text in UTF-8, a character beyond U+FFFF as the four bytes
// of the whole character (never one half of it at a time), control characters and a surrogate
// without its partner as "\x" escapes of one UTF-16 unit, which is how both readers take them.
QByteArray escapedValue(const QString &value)
{
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray written;
    bool needsQuotes = false;
    bool hexBefore = false;
    const auto writeHex = [&](char16_t c) {
        written += "\\x" + QByteArray::number(c, 16);
        hexBefore = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hexDigit = c < 0x80 && hexValue(char(c)) >= 0;
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (hexBefore && hexDigit) {
            writeHex(c);
            continue;
        }
        hexBefore = false;
        switch (c) {
        case u'\n': written += "\\n"; break;
        case u'\r': written += "\\r"; break;
        case u'\t': written += "\\t"; break;
        case u'"': written += "\\\""; break;
        case u'\\': written += "\\\\"; break;
        default:
            if (c <= 0x1f || c == 0x7f) {
                writeHex(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                written += text.mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(c)) {
                writeHex(c);
            } else {
                written += QString(QChar(c)).toUtf8();
            }
        }
    }
    if (needsQuotes || written.startsWith(' ') || written.endsWith(' '))
        written = '"' + written + '"';
    return written;
}

Store parsedStore(const QByteArray &content)
{
    Store store;
    for (QByteArray line : content.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            store.push_back(StoreSection{unescapedName(line.mid(1, end < 0 ? -1 : end - 1)), {}});
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        if (store.empty())
            store.push_back(StoreSection{QStringLiteral("General"), {}});
        store.back().entries.push_back(StoreEntry{unescapedName(line.left(equals).trimmed()), line.mid(equals + 1).trimmed()});
    }
    return store;
}

QByteArray writtenStore(const Store &store)
{
    QByteArray content;
    for (const StoreSection &section : store) {
        if (!content.isEmpty())
            content += '\n';
        content += '[' + escapedName(section.name) + "]\n";
        for (const StoreEntry &entry : section.entries)
            content += escapedName(entry.key) + '=' + entry.written + '\n';
    }
    return content;
}

const StoreEntry *entryOf(const Store &store, const QString &section, const QString &key)
{
    for (const StoreSection &s : store) {
        if (s.name != section)
            continue;
        for (const StoreEntry &entry : s.entries) {
            if (entry.key == key)
                return &entry;
        }
    }
    return nullptr;
}

void putEntry(Store &store, const QString &section, const QString &key, const QString &value)
{
    auto found = std::find_if(store.begin(), store.end(), [&](const StoreSection &s) { return s.name == section; });
    if (found == store.end())
        found = store.insert(store.end(), StoreSection{section, {}});
    for (StoreEntry &entry : found->entries) {
        if (entry.key == key) {
            entry.written = escapedValue(value);
            return;
        }
    }
    found->entries.push_back(StoreEntry{key, escapedValue(value)});
}

// The file's content; an absent file is an empty store. False when the file cannot be read.
bool readStore(const QString &file, QByteArray *content)
{
    QFile in(file);
    if (!in.exists()) {
        content->clear();
        return true;
    }
    if (!in.open(QIODevice::ReadOnly))
        return false;
    *content = in.readAll();
    return in.error() == QFileDevice::NoError;
}

Notice storeFailure(const QString &reason)
{
    return {QStringLiteral("Your settings could not be saved, so the program keeps the ones it had.  ") + reason,
            Prompts::Icon::Warning, QString()};
}

// The store's own name where a failure names the temporary file a save writes beside it: the user
// knows the store, not the save's file of the moment.
QString storeNamedIn(QString description, const QString &file)
{
    const QString native = QDir::toNativeSeparators(file);
    description.replace(QRegularExpression(QRegularExpression::escape(native) + QStringLiteral("\\.[0-9a-z]+\\.saving")), native);
    return description;
}

// A save's own files left beside the store by a save that never ended (the program killed while it
// wrote): each is a copy that was never put in place.
void removeSavesLeftOver(const QString &file)
{
    const QFileInfo store(file);
    const QDir folder = store.absoluteDir();
    const QRegularExpression saveName(QRegularExpression::anchoredPattern(QRegularExpression::escape(store.fileName())
                                                                          + QStringLiteral("\\.[0-9a-z]+\\.saving")));
    const QStringList candidates = folder.entryList({store.fileName() + QStringLiteral(".*.saving")}, QDir::Files | QDir::Hidden);
    for (const QString &name : candidates) {
        if (saveName.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

// How long a save waits for another program's save of the same store to end.
constexpr int storeLockWaitMs = 5000;

// The lock every save of the store takes, in this program or another instance of it: an flock on a
// file beside the store. The kernel lets go of it when its holder ends, killed or not, so a save
// broken off never keeps the next one waiting (a lock file that only its contents mark as held is
// taken over only once it is old). The holder removes the file before it lets go; a save that opened
// the file just before then finds, once it holds the lock, that its file is no longer the one in
// the folder, and opens it anew.
class StoreSaveLock
{
public:
    enum class Outcome { Held, Busy, Failed };

    explicit StoreSaveLock(const QString &storeFile) : m_path(QFile::encodeName(storeFile + QStringLiteral(".lock"))) {}
    StoreSaveLock(const StoreSaveLock &) = delete;
    StoreSaveLock &operator=(const StoreSaveLock &) = delete;
    ~StoreSaveLock() { release(); }

    // Takes the lock, waiting up to waitMs for another save to end.
    Outcome take(int waitMs)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const Outcome outcome = tryOnce();
            if (outcome != Outcome::Busy || waited.elapsed() >= waitMs)
                return outcome;
            QThread::msleep(10);
        }
    }

private:
    Outcome tryOnce()
    {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return Outcome::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Outcome::Busy : Outcome::Failed;
        }
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) != 0 || ::stat(m_path.constData(), &named) != 0 || held.st_ino != named.st_ino
            || held.st_dev != named.st_dev) {
            ::close(fd); // removed by the save that held it: the next try opens the file in its place
            return Outcome::Busy;
        }
        m_fd = fd;
        return Outcome::Held;
    }

    void release()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }

    QByteArray m_path;
    int m_fd = -1;
};

// Writes a complete new store beside the old one and puts it in the old one's place; on failure the
// old store is untouched and the outcome says why.
Saved saveStore(const QString &file, const QByteArray &content)
{
    // Each save writes a file of its own: two saves at once would otherwise write and rename one
    // shared file under each other.
    QString temporary;
    try {
        const QFileInfo info(file);
        temporary = FileSwap::writeNewFileBeside(file, content);
        if (info.exists())
            QFile::setPermissions(temporary, QFile::permissions(file));
        FileSwap::renameOver(temporary, file);
        return {};
    } catch (const DbError &error) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        return {storeFailure(storeNamedIn(error.description(), file))};
    }
}

Saved storeValues(const std::vector<std::pair<QString, std::pair<QString, QString>>> &values)
{
    const QString file = storePath();
    // Read, changed and written under a lock that every save of the store takes, in this program or
    // another instance of it: two saves at once would otherwise each write what it read before the
    // other's save, and one of the values would be lost while both said "saved".
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return {storeFailure(QStringLiteral("The folder ") + QDir::toNativeSeparators(info.absolutePath())
                             + QStringLiteral(" cannot be created."))};
    StoreSaveLock lock(file);
    if (const StoreSaveLock::Outcome taken = lock.take(storeLockWaitMs); taken != StoreSaveLock::Outcome::Held) {
        if (taken == StoreSaveLock::Outcome::Busy)
            return {storeFailure(QStringLiteral("The file ") + QDir::toNativeSeparators(file)
                                 + QStringLiteral(" is being saved by another program.  Try again in a moment."))};
        return {storeFailure(QStringLiteral("The file ") + QDir::toNativeSeparators(file) + QStringLiteral(" cannot be written."))};
    }
    removeSavesLeftOver(file);
    QByteArray content;
    if (!readStore(file, &content))
        return {storeFailure(QStringLiteral("The file ") + QDir::toNativeSeparators(file) + QStringLiteral(" cannot be read."))};
    Store store = parsedStore(content);
    for (const auto &[section, keyAndValue] : values)
        putEntry(store, section, keyAndValue.first, keyAndValue.second);
    const QByteArray changed = writtenStore(store);
    if (changed == content)
        return {};
    return saveStore(file, changed);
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
    QByteArray content;
    if (!readStore(storePath(), &content))
        return defaultValue;
    const Store store = parsedStore(content);
    const StoreEntry *entry = entryOf(store, section, key);
    if (!entry)
        return defaultValue;
    bool isValue = false;
    const QString value = unescapedValue(entry->written, &isValue);
    return isValue ? value : defaultValue;
}

Saved setText(const QString &section, const QString &key, const QString &value)
{
    return storeValues({{section, {key, value}}});
}

QString text(Key key, const QString &defaultValue)
{
    return text(QString::fromLatin1(key.section), QString::fromLatin1(key.name), defaultValue);
}

Saved setText(Key key, const QString &value)
{
    return setText(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}

Saved setTexts(std::initializer_list<std::pair<Key, QString>> values)
{
    std::vector<std::pair<QString, std::pair<QString, QString>>> entries;
    for (const auto &[key, value] : values)
        entries.push_back({QString::fromLatin1(key.section), {QString::fromLatin1(key.name), value}});
    return storeValues(entries);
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
    return toYesNo(text(key, yesNoText(defaultValue)));
}

QString yesNoText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

Saved setYesNo(Key key, bool value)
{
    return setText(key, yesNoText(value));
}

Saved setWholeNumber(Key key, qint32 value)
{
    return setText(key, QString::number(value));
}

void removeLeftOverSaves()
{
    const QString file = storePath();
    // Only while no save runs: a save under way has a file of its own beside the store.
    StoreSaveLock lock(file);
    if (QFileInfo(file).absoluteDir().exists() && lock.take(0) == StoreSaveLock::Outcome::Held)
        removeSavesLeftOver(file);
}

void useStoreFile(const QString &iniFile)
{
    storeFile() = iniFile;
}

} // namespace Settings

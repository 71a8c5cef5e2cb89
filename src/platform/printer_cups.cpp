#include "platform/printer_cups.h"

#include <QHash>
#include <QLibrary>

namespace {

// The parts of the CUPS 2 interface used here, declared as the library defines them.
struct CupsOption
{
    char *name;
    char *value;
};
struct CupsDest
{
    char *name;
    char *instance;
    int isDefault;
    int numOptions;
    CupsOption *options;
};

using GetNamedDest = CupsDest *(*)(void *http, const char *name, const char *instance);
using FreeDests = void (*)(int count, CupsDest *dests);
using CopyDestInfo = void *(*)(void *http, CupsDest *dest);
using FreeDestInfo = void (*)(void *info);
using FindDestSupported = void *(*)(void *http, CupsDest *dest, void *info, const char *option);
using LocalizeDestValue = const char *(*)(void *http, CupsDest *dest, void *info, const char *option,
                                          const char *value);
using IppGetCount = int (*)(void *attribute);
using IppGetString = const char *(*)(void *attribute, int element, const char **language);

struct Cups
{
    GetNamedDest getNamedDest = nullptr;
    FreeDests freeDests = nullptr;
    CopyDestInfo copyDestInfo = nullptr;
    FreeDestInfo freeDestInfo = nullptr;
    FindDestSupported findDestSupported = nullptr;
    LocalizeDestValue localizeDestValue = nullptr;
    IppGetCount ippGetCount = nullptr;
    IppGetString ippGetString = nullptr;

    bool usable() const
    {
        return getNamedDest && freeDests && copyDestInfo && freeDestInfo && findDestSupported && ippGetCount
               && ippGetString;
    }
};

template <typename F>
F resolve(QLibrary &library, const char *symbol)
{
    return reinterpret_cast<F>(library.resolve(symbol));
}

const Cups &cups()
{
    static const Cups loaded = [] {
        Cups c;
        static QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return c;
        c.getNamedDest = resolve<GetNamedDest>(library, "cupsGetNamedDest");
        c.freeDests = resolve<FreeDests>(library, "cupsFreeDests");
        c.copyDestInfo = resolve<CopyDestInfo>(library, "cupsCopyDestInfo");
        c.freeDestInfo = resolve<FreeDestInfo>(library, "cupsFreeDestInfo");
        c.findDestSupported = resolve<FindDestSupported>(library, "cupsFindDestSupported");
        c.localizeDestValue = resolve<LocalizeDestValue>(library, "cupsLocalizeDestValue");
        c.ippGetCount = resolve<IppGetCount>(library, "ippGetCount");
        c.ippGetString = resolve<IppGetString>(library, "ippGetString");
        return c;
    }();
    return loaded;
}

QHash<QString, QList<CupsBins::Bin>> &binCache()
{
    static QHash<QString, QList<CupsBins::Bin>> cache;
    return cache;
}

} // namespace

namespace CupsBins {

int idOf(const QString &keyword, int index)
{
    static const QHash<QString, int> known = {
        {QStringLiteral("main"), 1},      {QStringLiteral("top"), 1},          {QStringLiteral("upper"), 1},
        {QStringLiteral("bottom"), 2},    {QStringLiteral("lower"), 2},        {QStringLiteral("middle"), 3},
        {QStringLiteral("manual"), 4},    {QStringLiteral("envelope"), 5},     {QStringLiteral("auto"), 7},
        {QStringLiteral("large-capacity"), 11}};
    const auto it = known.constFind(keyword);
    return it != known.constEnd() ? it.value() : 256 + index;
}

QList<Bin> list(const QString &printer)
{
    if (printer.isEmpty())
        return {};
    auto cached = binCache().constFind(printer);
    if (cached != binCache().constEnd())
        return cached.value();
    QList<Bin> bins;
    const Cups &c = cups();
    if (c.usable()) {
        const QByteArray name = printer.toLocal8Bit();
        if (CupsDest *dest = c.getNamedDest(nullptr, name.constData(), nullptr)) {
            if (void *info = c.copyDestInfo(nullptr, dest)) {
                if (void *sources = c.findDestSupported(nullptr, dest, info, "media-source")) {
                    const int count = c.ippGetCount(sources);
                    for (int i = 0; i < count; ++i) {
                        const char *value = c.ippGetString(sources, i, nullptr);
                        if (!value)
                            continue;
                        const QString keyword = QString::fromUtf8(value);
                        QString label = keyword;
                        if (c.localizeDestValue) {
                            if (const char *text = c.localizeDestValue(nullptr, dest, info, "media-source", value))
                                label = QString::fromUtf8(text);
                        }
                        bins.append(Bin{label, keyword, idOf(keyword, i)});
                    }
                }
                c.freeDestInfo(info);
            }
            c.freeDests(1, dest);
        }
    }
    binCache().insert(printer, bins);
    return bins;
}

QString keyword(const QString &printer, int id)
{
    for (const Bin &bin : list(printer)) {
        if (bin.id == id)
            return bin.keyword;
    }
    return QString();
}

} // namespace CupsBins

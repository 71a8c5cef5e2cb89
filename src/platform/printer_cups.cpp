#include "platform/printer_cups.h"

#include <QHash>

#include <cups/cups.h>

namespace {

QHash<QString, QList<CupsBins::Bin>> &cupsBinCache()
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
    auto cached = cupsBinCache().constFind(printer);
    if (cached != cupsBinCache().constEnd())
        return cached.value();
    QList<Bin> bins;
    const QByteArray name = printer.toLocal8Bit();
    if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr)) {
        if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            if (ipp_attribute_t *sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE)) {
                const int count = ippGetCount(sources);
                for (int i = 0; i < count; ++i) {
                    const char *value = ippGetString(sources, i, nullptr);
                    if (!value)
                        continue;
                    const QString keyword = QString::fromUtf8(value);
                    const char *text = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, value);
                    bins.append(Bin{text ? QString::fromUtf8(text) : keyword, keyword, idOf(keyword, i)});
                }
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
    }
    cupsBinCache().insert(printer, bins);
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

namespace CupsQueues {

bool acceptsJobs(const QString &printer)
{
    if (printer.isEmpty())
        return true;
    const QByteArray name = printer.toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return true;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return !refuses;
}

bool lastRequestSucceeded()
{
    // Below the client errors: successful answers, with or without remarks, and redirections.
    return cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST;
}

} // namespace CupsQueues

#include "platform/printer_cups.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <ctime>
#include <iterator>
#include <utility>

#include <cups/cups.h>
#include <cups/ppd.h>

namespace {

QHash<QString, QList<CupsBins::Bin>> &cupsBinCache()
{
    static QHash<QString, QList<CupsBins::Bin>> cache;
    return cache;
}

// A bin's name in the printer description (InputSlot "Tray1") or as a media source ("tray-1") in
// one form: small letters and digits only.
QString plainBinName(const QString &name)
{
    QString plain;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            plain += c.toLower();
    }
    return plain;
}

// The media source the print system makes of a bin of a printer description, in plain form: its
// own keyword for the bins it knows by other names, else the bin's name.
QString mediaSourceOfPpdBin(const QString &choice)
{
    static const QList<std::pair<QString, QString>> renamed = {
        {QStringLiteral("cassette"), QStringLiteral("main")},     {QStringLiteral("phototray"), QStringLiteral("photo")},
        {QStringLiteral("cdtray"), QStringLiteral("disc")},       {QStringLiteral("mp"), QStringLiteral("bypasstray")},
        {QStringLiteral("mptray"), QStringLiteral("bypasstray")}, {QStringLiteral("roll"), QStringLiteral("mainroll")}};
    const QString plain = plainBinName(choice);
    for (const auto &[from, to] : renamed) {
        if (plain == from)
            return to;
    }
    static const QList<std::pair<QString, QString>> byStart = {
        {QStringLiteral("multipurpose"), QStringLiteral("bypasstray")}, {QStringLiteral("lower"), QStringLiteral("bottom")},
        {QStringLiteral("middle"), QStringLiteral("middle")},           {QStringLiteral("upper"), QStringLiteral("top")},
        {QStringLiteral("side"), QStringLiteral("side")}};
    for (const auto &[start, to] : byStart) {
        if (plain.startsWith(start))
            return to;
    }
    return plain;
}

// The names of the bins as the printer's description gives them (what the print dialog's
// properties show), by their media sources in plain form; none where the printer has no
// description. The print system's own strings for a queue are not served to every client, and
// its description is what the print dialog reads too: the deprecated calls stay while Qt's do.
QHash<QString, QString> ppdBinNames(const char *printer)
{
    QHash<QString, QString> names;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    char file[1024] = "";
    time_t modified = 0;
    const bool fetched = cupsGetPPD3(CUPS_HTTP_DEFAULT, printer, &modified, file, sizeof file) == HTTP_STATUS_OK;
    if (ppd_file_t *ppd = fetched ? ppdOpenFile(file) : nullptr) {
        if (ppd_option_t *inputSlot = ppdFindOption(ppd, "InputSlot")) {
            for (int i = 0; i < inputSlot->num_choices; ++i) {
                const ppd_choice_t &choice = inputSlot->choices[i];
                const QString text = QString::fromUtf8(choice.text).trimmed();
                if (!text.isEmpty())
                    names.insert(mediaSourceOfPpdBin(QString::fromUtf8(choice.choice)), text);
            }
        }
        ppdClose(ppd);
    }
#pragma GCC diagnostic pop
    if (file[0] != '\0')
        QFile::remove(QString::fromLocal8Bit(file)); // a copy the call made for this reading
    return names;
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
                // Each by the name its printer gives it, else the print system's, else its keyword.
                const QHash<QString, QString> described = ppdBinNames(name.constData());
                const int count = ippGetCount(sources);
                for (int i = 0; i < count; ++i) {
                    const char *value = ippGetString(sources, i, nullptr);
                    if (!value)
                        continue;
                    const QString keyword = QString::fromUtf8(value);
                    QString shown = described.value(plainBinName(keyword));
                    if (shown.isEmpty()) {
                        const char *text = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, value);
                        shown = text ? QString::fromUtf8(text) : keyword;
                    }
                    bins.append(Bin{shown, keyword, idOf(keyword, i)});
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

QString lastRequestAnswer()
{
    if (lastRequestSucceeded())
        return QString();
    const char *text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QString::fromUtf8(ippErrorString(cupsLastError()));
}

QueueState stateOf(const QString &printer)
{
    QueueState state;
    if (printer.isEmpty())
        return state;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message",
                                         "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response || ippGetStatusCode(response) >= IPP_STATUS_ERROR_BAD_REQUEST) {
        state.reason = lastRequestAnswer();
        ippDelete(response);
        return state;
    }
    state.known = true;
    if (ipp_attribute_t *accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(accepting, 0) != 0;
    if (ipp_attribute_t *at = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        state.paused = ippGetInteger(at, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t *message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        state.reason = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
    if (state.reason.isEmpty()) {
        if (ipp_attribute_t *reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            QStringList said;
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
                if (reason != QLatin1String("none") && reason != QLatin1String("paused"))
                    said.append(reason);
            }
            state.reason = said.join(QStringLiteral(", "));
        }
    }
    // A queue paused without a reason says only that it is ("Paused"), which the user hears anyway.
    if (state.paused && state.reason.compare(QLatin1String("Paused"), Qt::CaseInsensitive) == 0)
        state.reason.clear();
    ippDelete(response);
    return state;
}

} // namespace CupsQueues

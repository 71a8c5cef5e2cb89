#include "reports_lib/rptlabels.h"
#include "names/namebuilder.h"

#include "platform/connection.h"
#include "platform/nameorder.h"
#include "platform/preparedstatement.h"
#include "platform/prompts.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/reportcontrols.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Engine::Label;
using Engine::LayoutAction;
using Engine::PageSettings;
using Engine::Section;

namespace {

// How far inside its label's edge an address starts.
constexpr double labelsAddressInset = 180;

// Lengths and codes are rounded to whole numbers with halves to even.
double rounded(double value)
{
    return std::nearbyint(value);
}

// A colour number: red + 256 x green + 65536 x blue.
QColor colourOf(qint64 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace

RptLabels::RptLabels() : SheetReport(QStringLiteral("rptLabels")), m_measure(realMeasure())
{
    pageSettings().setPaperSize(1);
    oneSidedPages = true; // an envelope or a label sheet through a duplexer only risks a jam
    Section &band = detail();
    band.height = 1440;
    m_address = ReportControls::addCaption(band, QStringLiteral("txtLabel"), QStringLiteral("Address"), 2430, 90, 3240);
    m_return = ReportControls::addCaption(band, QStringLiteral("txtReturn"), QStringLiteral("Return"), 360, 90, 2160);
    band.onFormat = [this] { formatDetail(); };
}

RptLabels::TextMeasure RptLabels::realMeasure()
{
    return TextMeasure{[](const QString &text, const ReportDoc::FontSpec &font) { return ReportDoc::textWidth(text, font); },
                       [](const ReportDoc::FontSpec &font) { return ReportDoc::textHeight(font); }};
}

// ---- property values -----------------------------------------------------------------------------

double RptLabels::number(const char *name) const
{
    bool ok = false;
    const double value = property(QLatin1String(name)).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

qint64 RptLabels::whole(const char *name) const
{
    const QVariant value = property(QLatin1String(name));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    const double n = rounded(number(name));
    constexpr double limit = double(std::numeric_limits<qint32>::max());
    return qint64(std::clamp(n, -limit, limit));
}

bool RptLabels::flag(const char *name) const
{
    return property(QLatin1String(name)).toBool();
}

QString RptLabels::text(const char *name) const
{
    return property(QLatin1String(name)).toString();
}

ReportDoc::FontSpec RptLabels::fontOf(const char *prefix, const ReportDoc::FontSpec &laidOut) const
{
    const auto key = [prefix](const char *name) { return QByteArray(prefix) + name; };
    ReportDoc::FontSpec font = laidOut;
    const QString name = text(key("FontName").constData());
    if (!name.isEmpty())
        font.name = name;
    const qint64 size = whole(key("FontSize").constData());
    if (size > 0)
        font.size = double(size);
    font.bold = flag(key("FontBold").constData());
    font.italic = flag(key("FontItalic").constData());
    return font;
}

// ---- report start --------------------------------------------------------------------------------

void RptLabels::reportStart()
{
    m_envelopes = flag("Envelopes");
    m_alignment = int(whole("LAlignment"));
    m_toSkip = 0;
    m_font = fontOf("", m_address->font);
    m_lineHeight = m_measure.lineHeight(m_font);

    m_returnAddress = NameBuilder::trimBlanks(text("ReturnAddress"));
    if (!m_returnAddress.isEmpty()) {
        m_return->font = fontOf("Return", m_return->font);
        m_return->foreColor = colourOf(whole("ReturnFontColor"));
        m_return->visible = true;
    } else {
        m_return->caption.clear();
        m_return->visible = false;
    }

    if (m_envelopes)
        startEnvelope();
    else
        startLabels();
    documentNameText = setupName();

    m_address->font = m_font;
    m_address->foreColor = colourOf(whole("FontColor"));
    pageSettings().orientation = int(rounded(number("Orientation")));
}

// What the print job is named for: the set-up's name, else "Labels" or "Envelopes".
QString RptLabels::setupName()
{
    const QString statement =
        m_envelopes ? QStringLiteral("SELECT t.Description FROM EnvelopeSetup s JOIN EnvelopeTypes t "
                                     "ON t.EnvelopeTypeID = s.EnvelopeTypeID WHERE s.EnvelopeID = ?")
                    : QStringLiteral("SELECT t.Description FROM LabelSetup s JOIN LabelTypes t "
                                     "ON t.LabelTypeID = s.LabelTypeID WHERE s.LabelSetupID = ?");
    Connection connection(dataControl().connectionString);
    const QString name = connection.scalar(statement, {whole("PaperSetupID")}).toString().simplified();
    if (!name.isEmpty())
        return name;
    return m_envelopes ? QStringLiteral("Envelopes") : QStringLiteral("Labels");
}

void RptLabels::startLabels()
{
    const double labelHeight = rounded(number("LabelHeight"));
    const double labelWidth = rounded(number("LabelWidth"));
    const double vPitch = rounded(number("VPitch"));
    const double hPitch = rounded(number("HPitch"));
    const qint64 across = whole("NumberAcross");
    // A sheet without a label height, a vertical pitch or a column has no label positions: the
    // run ends without pages.
    if (vPitch <= 0 || labelHeight <= 0 || across < 1) {
        cancel();
        return;
    }

    readRowsToPrint(QStringLiteral("SELECT Label, LookUp FROM LabelText WHERE LabelSetupID = ? AND [Print] = -1 "
                                   "ORDER BY LabelTextID"));
    m_address->verticalAlignment = 1;

    const double paperHeight = rounded(number("PaperHeight"));
    const double topMargin = rounded(number("TMargin"));
    PageSettings &page = pageSettings();
    page.setPaperHeight(paperHeight);
    page.setPaperWidth(rounded(number("PaperWidth")));
    page.topMargin = topMargin;
    page.leftMargin = rounded(number("LMargin"));
    page.rightMargin = 0;
    printWidth = number("PaperWidth") - number("LMargin");

    // Columns exactly a label wide, HPitch apart; under each label position its spacer, so the
    // labels of a column are VPitch apart. Labels that touch (VPitch equal to the label height)
    // have no spacer.
    Section &band = detail();
    band.columnCount = int(std::min<qint64>(across, std::numeric_limits<int>::max()));
    band.columnWidth = labelWidth;
    band.columnSpacing = std::max(0.0, hPitch - labelWidth);
    band.height = labelHeight;
    spacer().height = std::max(0.0, vPitch - labelHeight);

    m_address->left = labelsAddressInset;
    m_address->top = 0;
    m_address->width = labelWidth - labelsAddressInset;
    m_address->height = labelHeight;

    // Labels per column: as many as the engine puts in a column, each label wholly on the page
    // (the first always), so that the positions skipped are the positions the sheet has.
    const double pitch = labelHeight + spacer().height;
    const double room = paperHeight - page.bottomMargin + 0.5 - topMargin - labelHeight;
    const qint64 rowsPerColumn = 1 + (room > 0 ? qint64(std::floor(room / pitch)) : 0);
    m_toSkip = std::max<qint64>(0, whole("StartCol") - 1) * rowsPerColumn + std::max<qint64>(0, whole("StartRow") - 1);
}

void RptLabels::startEnvelope()
{
    readRowsToPrint(QStringLiteral("SELECT Label, LookUp FROM EnvelopeText WHERE EnvelopeID = ? AND [Print] = -1 "
                                   "ORDER BY EnvelopeTextID"));
    const QString printerName = text("PrinterName");
    if (!printerName.isEmpty())
        printerObject().setDeviceName(printerName);
    const int paperSize = qint16(whole("PaperSize"));
    PageSettings &page = pageSettings();
    page.setPaperSize(paperSize);
    const double paperWidth = number("PaperWidth");
    const double paperHeight = number("PaperHeight");
    printWidth = paperWidth - 100;
    if (paperSize >= PaperSizes::firstCustom) {
        page.setPaperWidth(rounded(paperWidth));
        page.setPaperHeight(rounded(paperHeight));
    }
    Section &band = detail();
    band.columnCount = 1;
    band.height = paperHeight - 10; // one envelope a page

    m_angle = int(whole("TextAngle") * 10);
    m_contentTop = number("ContentTopPosition");
    if (m_angle != 0)
        return; // turned text is placed row by row
    if (flag("AutoPositionContent")) {
        m_contentTop = paperHeight / 2 - m_lineHeight;
        m_address->top = m_contentTop;
    } else {
        m_address->top = m_contentTop;
        m_address->left = number("ContentLeftPosition");
        m_address->height = std::max(0.0, paperHeight - m_contentTop - m_lineHeight - 10);
    }
}

namespace {

struct LabelsRow
{
    QString label;
    QString lookUp; // null for a Null LookUp
};

} // namespace

// The set-up's rows to print, ordered by their LookUp as the user's language orders names (a Null
// LookUp first, rows of equal LookUp in the order they were written). Each LookUp is keyed once:
// ordering them in the statement compared the texts again at every step of the sort. The texts are
// read straight from the statement, without a value object for each.
void RptLabels::readRowsToPrint(const QString &statement)
{
    Connection connection(dataControl().connectionString);
    QList<LabelsRow> read;
    {
        PreparedStatement rows(connection, statement);
        rows.start({whole("PaperSetupID")});
        while (rows.next())
            read.append(LabelsRow{rows.text(0), rows.text(1)});
    }
    NameOrder::collateEntriesBy(read, [](const LabelsRow &row) { return row.lookUp; });
    QList<QVariantList> labels;
    labels.reserve(read.size());
    for (LabelsRow &row : read)
        labels.append(QVariantList{QVariant(std::move(row.label))});
    dataControl().setRecordset(Recordset({QStringLiteral("Label")}, std::move(labels)));
}

// ---- rows ----------------------------------------------------------------------------------------

namespace {

// A block written right to left (its first letter is Hebrew, say) that would stand flush left stands
// flush right, every line starting at the same edge; centred blocks stay centred.
int labelsBlockAlignment(const QString &block, int alignment)
{
    return alignment == 0 && block.isRightToLeft() ? 1 : alignment;
}

} // namespace

void RptLabels::formatDetail()
{
    if (m_toSkip > 0) {
        detail().layoutAction = LayoutAction::NextPositionNoPrint;
        --m_toSkip;
        return;
    }
    if (!m_envelopes) {
        m_address->caption = fieldValue(QStringLiteral("Label")).toString();
        m_address->alignment = labelsBlockAlignment(m_address->caption, m_alignment);
        // A block turned flush right keeps the inset from the label's right edge that a block flush
        // left keeps from its left edge: feed tolerance cuts neither.
        const bool flushRight = m_address->alignment != m_alignment;
        m_address->width = detail().columnWidth - (flushRight ? 2 * labelsAddressInset : labelsAddressInset);
        return;
    }
    if (!m_returnAddress.isEmpty())
        placeReturnAddress();
    placeAddress();
}

void RptLabels::placeReturnAddress()
{
    const double r = rounded(m_measure.width(m_returnAddress, m_font) + 500);
    const double band = detail().height;
    const double paperHeight = number("PaperHeight");
    const int alignment = m_alignment;
    const bool automatic = flag("AutoPositionReturn");
    m_return->alignment = labelsBlockAlignment(m_returnAddress, alignment);
    if (m_angle == 0) {
        m_return->width = r;
        m_return->verticalAlignment = 0;
        if (automatic) {
            m_return->top = 360;
            m_return->left = 360;
            m_return->height = band / 2;
        } else {
            m_return->top = number("ReturnTopPosition");
            m_return->left = number("ReturnLeftPosition");
            m_return->height = std::max(0.0, band - m_return->top - 100);
        }
        // Flush right, the widest line starts where it would start flush left: the box is measured
        // in the address's font, the lines are printed in the return address's own.
        if (m_return->alignment != alignment)
            m_return->left -= r - rounded(m_measure.width(m_returnAddress, m_return->font));
    } else {
        // Turned: a distance from the envelope's top edge is one from the page's left edge, a
        // distance from its left edge one up from the page's bottom edge.
        m_return->height = r;
        m_return->angle = m_angle;
        m_return->verticalAlignment = alignment == 1 ? 2 : 1;
        if (automatic) {
            m_return->left = 300;
            m_return->top = paperHeight - r - 360;
        } else {
            m_return->left = number("ReturnTopPosition");
            m_return->top = rounded(paperHeight - number("ReturnLeftPosition") - r);
        }
    }
    m_return->caption = m_returnAddress;
}

void RptLabels::placeAddress()
{
    const QString address = fieldValue(QStringLiteral("Label")).toString();
    const double a = rounded(m_measure.width(address, m_font));
    const double band = detail().height;
    const double paperWidth = rounded(number("PaperWidth"));
    const double paperHeight = number("PaperHeight");
    const int alignment = m_alignment;
    m_address->width = a + 500;
    if (m_angle == 0) {
        // Automatic: the widest line centred across the envelope, the first line one line above
        // its middle.
        if (flag("AutoPositionContent")) {
            m_address->left = paperWidth / 2 - a / 2;
            m_address->top = m_contentTop;
            m_address->height = std::max(0.0, band - m_contentTop - 300);
        }
        m_address->alignment = labelsBlockAlignment(address, alignment);
        if (m_address->alignment != alignment)
            m_address->left -= 500; // the widest line starts where it would start flush left
        m_address->verticalAlignment = 0;
    } else {
        if (flag("AutoPositionContent")) {
            m_address->top = paperHeight / 2 + pageSettings().topMargin - a / 2;
            m_address->height = a + 300;
            m_address->left = paperWidth / 2;
        } else {
            m_address->height = a + 200;
            m_address->top = paperHeight - number("ContentLeftPosition") - a;
            m_address->left = m_contentTop;
        }
        m_address->angle = m_angle;
        m_address->verticalAlignment = alignment == 1 ? 2 : 1;
        m_address->alignment = 2;
    }
    m_address->caption = address;
}

// ---- no rows, end --------------------------------------------------------------------------------

void RptLabels::noData()
{
    endBusy();
    note({QStringLiteral("You have not selected any guests."), NoticeIcon::Information, QStringLiteral("Nimbrel?")});
    cancel();
}

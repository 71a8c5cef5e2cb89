#pragma once

#include "reports_lib/sheetreport.h"

#include <functional>

// rptLabels: the merged address rows of one envelope set-up (one envelope a page, with an optional
// return address, placed automatically or at given positions, upright or turned) or of one label
// set-up (one address a label on sheets of labels, starting at any position of the first sheet).
// The caller sets the layout by property name and runs it.
class RptLabels final : public SheetReport
{
public:
    RptLabels();

    // How the report measures text, in twips, in the address font: the width of the widest line
    // of a text, and the height of one line. The real measure is the page model's.
    struct TextMeasure
    {
        std::function<double(const QString &text, const ReportDoc::FontSpec &font)> width;
        std::function<double(const ReportDoc::FontSpec &font)> lineHeight;
    };
    static TextMeasure realMeasure();
    void setTextMeasure(TextMeasure measure) { m_measure = std::move(measure); }

protected:
    void reportStart() override;
    void noData() override;

private:
    void startLabels();
    QString setupName();
    void startEnvelope();
    void readRowsToPrint(const QString &statement);
    void formatDetail();
    void placeReturnAddress();
    void placeAddress();

    double number(const char *name) const;
    qint64 whole(const char *name) const;
    bool flag(const char *name) const;
    QString text(const char *name) const;
    ReportDoc::FontSpec fontOf(const char *prefix, const ReportDoc::FontSpec &laidOut) const;

    Engine::Label *m_address = nullptr; // txtLabel
    Engine::Label *m_return = nullptr;  // txtReturn

    TextMeasure m_measure;

    // Run state, set at report start.
    bool m_envelopes = false;
    int m_alignment = 0;        // LAlignment: 0 left, 1 right, 2 centred
    qint64 m_toSkip = 0;
    int m_angle = 0;            // tenths of a degree
    QString m_returnAddress;
    ReportDoc::FontSpec m_font; // the address font
    double m_lineHeight = 0;    // of "T" in the address font
    double m_contentTop = 0;
};

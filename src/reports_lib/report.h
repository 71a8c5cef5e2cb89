#pragma once

#include "reportdoc/reportinterface.h"

#include <QString>
#include <QVariant>

#include <memory>

// The library's creatable class: turns a report name into a new report object with its presets.
class Report final : public IReportFactory
{
public:
    struct Preset
    {
        enum class Kind { Property, SectionVisible } kind;
        QString name;
        QVariant value;
    };
    struct Entry
    {
        QString reportName;
        QString definition; // empty: no object is returned
        QList<Preset> presets;
    };
    // The names the factory answers, in the order it compares them.
    static const QList<Entry> &entries();

    void setConnectionString(const QString &value) override { m_connectionString = value; }
    void setSQLWhere(const QString &value) override { m_sqlWhere = value; }
    void setSQLOrderBy(const QString &value) override { m_sqlOrderBy = value; }
    std::unique_ptr<IReportObject> GetNewReport(const QString &strReportName) override;

private:
    QString m_connectionString;
    QString m_sqlWhere;
    QString m_sqlOrderBy;
};

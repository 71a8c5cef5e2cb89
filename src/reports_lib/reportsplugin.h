#pragma once

#include "reportdoc/reportinterface.h"

#include <QObject>

// The root object of the KelvoraReports plugin.
class KelvoraReportsPlugin final : public QObject, public IReportsLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KelvoraReports_iid)
    Q_INTERFACES(IReportsLibrary)

public:
    std::unique_ptr<IReportFactory> createReport() override;
};

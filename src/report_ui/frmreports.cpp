#include "report_ui/frmreports.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "names/czeffunctions.h"
#include "names/nameconfig.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "report_ui/reportpreview.h"
#include "report_ui/model/reportsstore.h"
#include "version.h"
#include "widgets/dateeditors.h"
#include "widgets/frmconfigurenames2.h"
#include "widgets/frmviewoptions.h"
#include "widgets/notices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int reportsFormIdRole = Qt::UserRole + 1;
const QString reportsPrintTool = QStringLiteral("btnPrint");
const QString reportsWildCard = QStringLiteral("*");

bool reportsIsGuestList(const QString &name)
{
    return name == QLatin1String("Guest List - with notes") || name == QLatin1String("Guest List - without notes");
}

bool reportsIsFamilyAndFriends(const QString &name)
{
    return name == QLatin1String("Family And Friends");
}

QString reportsIndexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Catalogue grid selection

ReportsGridSelection::ReportsGridSelection(QAbstractItemModel *model, Rule rule, QObject *parent)
    : QItemSelectionModel(model, parent), m_rule(std::move(rule))
{
}

void ReportsGridSelection::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    Q_UNUSED(command);
    if (!index.isValid())
        return;
    const int oldRow = currentIndex().isValid() ? currentIndex().row() : -1;
    const std::optional<int> row = m_rule(oldRow, index.row());
    if (!row)
        return;
    const QModelIndex target = model()->index(*row, 0);
    QItemSelectionModel::setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ReportsGridSelection::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    Q_UNUSED(selection);
    Q_UNUSED(command);
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        QItemSelectionModel::select(QItemSelection(), QItemSelectionModel::Clear);
        return;
    }
    QItemSelectionModel::select(QItemSelection(current, current), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------------------------------------
// Building

frmReports::frmReports(QWidget *parent) : FormattedScreen(QStringLiteral("frmReports"), parent)
{
    takeContextPatterns();
    buildUi();
}

frmReports::~frmReports() = default;

void frmReports::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    QLabel *title = ChildScreen::addHeader(header, this, QStringLiteral("Reports"));
    lblViewOptions = new QLabel(QStringLiteral("<a href=\"#\" style=\"color: %1;\"><b>Options</b></a>")
                                    .arg(title->palette().color(QPalette::WindowText).name()),
                                this);
    lblViewOptions->setObjectName(QStringLiteral("lblViewOptions"));
    lblViewOptions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblViewOptions->setAutoFillBackground(true);
    lblViewOptions->setPalette(title->palette());
    lblViewOptions->setContentsMargins(8, 0, 8, 0);
    lblViewOptions->setCursor(Qt::PointingHandCursor);
    lblViewOptions->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
    header->addWidget(lblViewOptions);
    root->addLayout(header);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    root->addLayout(body, 1);

    vsfReports = new QTableView(this);
    vsfReports->setObjectName(QStringLiteral("vsfReports"));
    vsfReports->setAccessibleName(QStringLiteral("Reports"));
    m_catalogue = new QStandardItemModel(0, 1, this);
    vsfReports->setModel(m_catalogue);
    vsfReports->setSelectionModel(new ReportsGridSelection(
        m_catalogue, [this](int oldRow, int newRow) { return rowChange(oldRow, newRow); }, vsfReports));
    vsfReports->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfReports->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsfReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfReports->setTabKeyNavigation(false); // a list of whole rows: Tab goes on to the criteria
    vsfReports->horizontalHeader()->hide();
    vsfReports->verticalHeader()->hide();
    vsfReports->horizontalHeader()->setStretchLastSection(true);
    vsfReports->setShowGrid(false);
    vsfReports->setMinimumWidth(260);
    body->addWidget(vsfReports, 2);

    auto *right = new QVBoxLayout;
    right->addWidget(buildCriteria());
    auto *config = new QGroupBox(QStringLiteral("Report Configuration"), this);
    config->setObjectName(QStringLiteral("szrConfig"));
    auto *configLayout = new QHBoxLayout(config);
    const char *captions[2] = {"Name && Address", "Casual Name(s)"};
    for (int i = 0; i < 2; ++i) {
        cmdConfig[i] = new QPushButton(QString::fromLatin1(captions[i]), config);
        cmdConfig[i]->setObjectName(reportsIndexed("cmdConfig", i));
        cmdConfig[i]->setEnabled(false);
        connect(cmdConfig[i], &QPushButton::clicked, this, [this, i] { cmdConfig_Click(i); });
        configLayout->addWidget(cmdConfig[i]);
    }
    configLayout->addStretch();
    right->addWidget(config);
    right->addWidget(buildSorting());
    auto *description = new QGroupBox(QStringLiteral("Report Description"), this);
    description->setObjectName(QStringLiteral("fraReports(2)"));
    auto *descriptionLayout = new QVBoxLayout(description);
    lblReportDescription = new QLabel(description);
    lblReportDescription->setObjectName(QStringLiteral("lblReportDescription"));
    lblReportDescription->setWordWrap(true);
    lblReportDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionLayout->addWidget(lblReportDescription, 1);
    right->addWidget(description, 1);
    body->addLayout(right, 5);
}

QWidget *frmReports::buildCriteria()
{
    auto *panel = new QGroupBox(QStringLiteral("Report Criteria"), this);
    panel->setObjectName(QStringLiteral("fraReports(0)"));
    auto *grid = new QGridLayout(panel);
    for (int i = 0; i < criteriaRows; ++i) {
        lblReport[i] = new QLabel(panel);
        lblReport[i]->setObjectName(reportsIndexed("lblReport", i));
        cboParam[i] = new QComboBox(panel);
        cboParam[i]->setObjectName(reportsIndexed("cboParam", i));
        cboParam[i]->setEditable(false);
        cboParam[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboParam[i]->setMinimumContentsLength(24);
        cboParam[i]->hide();
        connect(cboParam[i], &QComboBox::currentIndexChanged, this, [this, i] { cboParam_Click(i); });
        dtmParam[i] = new DateField(panel);
        dtmParam[i]->setObjectName(reportsIndexed("dtmParam", i));
        dtmParam[i]->setRefusesInvalidText(true);
        dtmParam[i]->hide();
        lblReport[i]->setBuddy(cboParam[i]);
        grid->addWidget(lblReport[i], i, 0);
        grid->addWidget(cboParam[i], i, 1);
        grid->addWidget(dtmParam[i], i, 1);
        grid->setRowMinimumHeight(i, cboParam[i]->sizeHint().height());
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

QWidget *frmReports::buildSorting()
{
    auto *panel = new QGroupBox(QStringLiteral("Report Sorting"), this);
    panel->setObjectName(QStringLiteral("fraReports(1)"));
    auto *layout = new QHBoxLayout(panel);
    for (int s = 0; s < sortLists; ++s) {
        auto *caption = new QLabel(QStringLiteral("Sort %1:").arg(s + 1), panel);
        cboSort[s] = new QComboBox(panel);
        cboSort[s]->setObjectName(reportsIndexed("cboSort", s));
        cboSort[s]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboSort[s]->setMinimumContentsLength(12);
        cboSort[s]->setEnabled(false);
        caption->setBuddy(cboSort[s]);
        layout->addWidget(caption);
        layout->addWidget(cboSort[s], 1);
    }
    return panel;
}

void frmReports::dateFormatChanged()
{
    for (DateField *field : dtmParam)
        field->setDisplayFormat(dateFormat());
}

// ---------------------------------------------------------------------------------------------
// Load and close

void frmReports::Form_Load()
{
    m_db = std::make_unique<CDBConnection>();
    setDateFormat(dateFormat());
    loadCatalogue();
}

void frmReports::loadCatalogue()
{
    QList<ReportsStore::CatalogueRow> rows;
    try {
        rows = ReportsStore::readCatalogue(m_db->DBConnection());
    } catch (const DbError &error) {
        showError(error);
    }
    m_catalogue->setRowCount(0);
    qint64 category = 0;
    const QPalette colours = vsfReports->palette();
    for (const ReportsStore::CatalogueRow &row : rows) {
        if (row.categoryId != category) {
            category = row.categoryId;
            auto *heading = new QStandardItem(row.category);
            heading->setData(qint64(0), reportsFormIdRole);
            heading->setBackground(colours.color(QPalette::Button));
            heading->setForeground(colours.color(QPalette::ButtonText));
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            heading->setFlags(Qt::ItemIsEnabled);
            m_catalogue->appendRow(heading);
        }
        auto *report = new QStandardItem(row.formName);
        report->setData(row.formId, reportsFormIdRole);
        report->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_catalogue->appendRow(report);
    }
    clearCriteria();
    if (m_catalogue->rowCount() < 2) {
        setPrintEnabled(false);
        return;
    }
    selectRow(1);
    setPrintEnabled(vsfReports->currentIndex().isValid());
}

void frmReports::setPrintEnabled(bool enabled)
{
    setTool(reportsPrintTool, enabled);
}

void frmReports::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void frmReports::callMember(ScreenMember member)
{
    if (member == ScreenMember::PreviewReport)
        PreviewReport();
}

// ---------------------------------------------------------------------------------------------
// Choosing a report

qint64 frmReports::rowFormId(int row) const
{
    return m_catalogue->item(row)->data(reportsFormIdRole).toLongLong();
}

void frmReports::selectRow(int row)
{
    if (row < 0 || row >= m_catalogue->rowCount())
        return;
    vsfReports->selectionModel()->setCurrentIndex(m_catalogue->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

QString frmReports::currentReportName() const
{
    const QModelIndex current = vsfReports->currentIndex();
    return current.isValid() ? current.data().toString() : QString();
}

std::optional<int> frmReports::rowChange(int oldRow, int newRow)
{
    QList<qint64> rowData;
    rowData.reserve(m_catalogue->rowCount());
    for (int row = 0; row < m_catalogue->rowCount(); ++row)
        rowData << rowFormId(row);
    const std::optional<int> target = ReportsStore::rowToLoad(rowData, oldRow, newRow);
    // Only a change of row loads: a click on the current report keeps what was chosen.
    if (target && *target != oldRow)
        loadReport(*target);
    return target;
}

void frmReports::clearCriteria()
{
    for (int i = 0; i < criteriaRows; ++i) {
        cboParam[i]->clear();
        cboParam[i]->hide();
        dtmParam[i]->hide();
        dtmParam[i]->setDate(QDate());
        lblReport[i]->clear();
        lblReport[i]->setProperty("tag", QString());
    }
    for (QComboBox *sort : cboSort) {
        sort->clear();
        sort->setEnabled(false);
    }
    lblReportDescription->clear();
    cmdConfig[0]->setEnabled(false);
    cmdConfig[1]->setEnabled(false);
}

void frmReports::fillList(int index, const QList<ReportsStore::ListEntry> &entries, bool wildCard)
{
    QComboBox *list = cboParam[index];
    list->clear();
    QList<ReportsStore::ListEntry> shown = entries;
    if (wildCard) {
        const ReportsStore::ListEntry any{reportsWildCard, 0};
        auto at = std::find_if(shown.begin(), shown.end(), [&](const ReportsStore::ListEntry &entry) {
            return QString::compare(entry.text, any.text, Qt::CaseInsensitive) > 0;
        });
        shown.insert(at, any);
    }
    for (const ReportsStore::ListEntry &entry : shown)
        list->addItem(entry.text, entry.key);
    if (wildCard)
        list->setCurrentIndex(list->findText(reportsWildCard));
    else
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

namespace {

// What an earlier list holds, for the lists that depend on it.
ReportsStore::ListChoice reportsChoiceOf(const QLabel *label, const QComboBox *list)
{
    return ReportsStore::ListChoice{label->property("tag").toString(), list->currentText(),
                                    list->currentIndex() >= 0 ? list->currentData().toLongLong() : 0};
}

ReportsStore::PartyListOptions reportsPartyOptions(const QString &dateFormat)
{
    ReportsStore::PartyListOptions options;
    if (CurrentContext *context = CurrentContext::instance()) {
        options.holidayCardTypeId = context->HolidayCardEventTypeID();
        options.familyAndFriendsTypeId = context->FamilyAndFriendsEventTypeID();
        options.greetingCardTypeId = context->GreetingCardEventTypeID();
    }
    options.hidePast = AppSettings::hidePastEvents();
    try {
        options.sortEvents = AppSettings::sortEvents();
    } catch (const std::exception &) {
        options.sortEvents = 0;
    }
    // The events show their dates as every other screen's event lists do: in the screen's date
    // pattern, four-digit years.
    options.shortDatePattern = dateFormat;
    if (options.shortDatePattern.isEmpty()) {
        try {
            options.shortDatePattern = Module3::widenDateFormat(Module3::GetShortDateFormat());
        } catch (const std::exception &) {
            options.shortDatePattern = QStringLiteral("MM/dd/yyyy");
        }
    }
    return options;
}

} // namespace

void frmReports::loadReport(int row)
{
    const BusyCursor hourglass;
    m_loadingCriteria = true;
    clearCriteria();
    const QString name = m_catalogue->item(row)->text();
    cmdConfig[0]->setEnabled(reportsIsGuestList(name) || reportsIsFamilyAndFriends(name));
    cmdConfig[1]->setEnabled(reportsIsGuestList(name));
    ReportsStore::ReportEntry entry;
    try {
        entry = ReportsStore::readReport(m_db->DBConnection(), rowFormId(row));
    } catch (const DbError &error) {
        m_loadingCriteria = false;
        showError(error);
        return;
    }
    lblReportDescription->setText(entry.description);
    Connection &connection = m_db->DBConnection();
    for (int k = 0; k < entry.params.size() && k < criteriaRows; ++k) {
        const ReportsStore::ReportParam &param = entry.params.at(k);
        lblReport[k]->setText(param.labelName);
        lblReport[k]->setProperty("tag", param.fieldName);
        if (param.dataType == ReportsStore::KindDate) {
            lblReport[k]->setBuddy(dtmParam[k]);
            dtmParam[k]->show();
            continue;
        }
        lblReport[k]->setBuddy(cboParam[k]);
        QList<ReportsStore::ListEntry> entries;
        if (param.labelName == QLatin1String("Party Name:")) {
            try {
                entries = ReportsStore::readList(connection, ReportsStore::partyListQuery(reportsPartyOptions(dateFormat())));
            } catch (const DbError &) {
                entries = ReportsStore::readListWithFallback(connection, {param.valueSql, {}}, QString());
            }
        } else {
            QList<ReportsStore::ListChoice> earlier;
            for (int j = 1; j <= param.usePrevValue && k - j >= 0; ++j)
                earlier << reportsChoiceOf(lblReport[k - j], cboParam[k - j]);
            entries = ReportsStore::readListWithFallback(connection, ReportsStore::dependentListQuery(param.valueSql, earlier),
                                                         param.valueSql);
        }
        fillList(k, entries, param.addWildCard);
        cboParam[k]->show();
    }
    if (!entry.sorts.isEmpty()) {
        for (int s = 0; s < sortLists; ++s) {
            cboSort[s]->setEnabled(true);
            int chosen = -1;
            for (const ReportsStore::ReportSortChoice &choice : entry.sorts) {
                cboSort[s]->addItem(choice.name);
                if (choice.defaultOrder == s)
                    chosen = cboSort[s]->count() - 1;
            }
            cboSort[s]->setCurrentIndex(chosen);
        }
    }
    m_loadingCriteria = false;
}

void frmReports::cboParam_Click(int index)
{
    if (m_loadingCriteria || m_refreshingLists)
        return;
    const QModelIndex current = vsfReports->currentIndex();
    if (!current.isValid())
        return;
    const BusyCursor hourglass;
    ReportsStore::ReportEntry entry;
    try {
        entry = ReportsStore::readReport(m_db->DBConnection(), rowFormId(current.row()));
    } catch (const DbError &error) {
        showError(error);
        return;
    }
    int position = -1;
    for (int p = 0; p < entry.params.size(); ++p)
        if (entry.params.at(p).labelName == lblReport[index]->text()) {
            position = p;
            break;
        }
    if (position < 0)
        return;
    for (int i = position + 1; i < entry.params.size() && i < criteriaRows; ++i) {
        const ReportsStore::ReportParam &param = entry.params.at(i);
        if (param.usePrevValue <= 0 || param.dataType == ReportsStore::KindDate)
            continue;
        QList<ReportsStore::ListChoice> earlier;
        for (int j = 1; j <= param.usePrevValue && i - j >= 0; ++j)
            earlier << reportsChoiceOf(lblReport[i - j], cboParam[i - j]);
        const QList<ReportsStore::ListEntry> entries = ReportsStore::readListWithFallback(
            m_db->DBConnection(), ReportsStore::dependentListQuery(param.valueSql, earlier), param.valueSql);
        m_refreshingLists = true;
        fillList(i, entries, param.addWildCard);
        m_refreshingLists = false;
    }
}

void frmReports::lblViewOptions_Click()
{
    if (!frmViewOptions::SetOptions(ListKind::Events))
        return;
    const QModelIndex current = vsfReports->currentIndex();
    if (current.isValid())
        loadReport(current.row());
}

// ---------------------------------------------------------------------------------------------
// Print

qint32 frmReports::partyKey() const
{
    if (cboParam[0]->count() == 0 || cboParam[0]->currentIndex() < 0)
        return 0;
    return cboParam[0]->currentData().toInt();
}

void frmReports::showError(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::None, Version::productNameText());
}

void frmReports::PreviewReport()
{
    try {
        runReports();
    } catch (const std::exception &error) {
        showError(error);
    }
}

void frmReports::runReports()
{
    const QModelIndex current = vsfReports->currentIndex();
    if (!current.isValid())
        return;
    for (DateField *field : dtmParam) {
        if (field->isVisibleTo(this) && !field->hasValidText()) {
            Notices::inform(field->refusalMessage(), Prompts::Icon::Warning, Version::productNameText());
            field->setFocus();
            return;
        }
    }
    const QString name = current.data().toString();
    ReportsStore::ReportTexts texts;
    ReportsStore::WorksheetCounts counts;
    {
        const BusyCursor hourglass;
        const ReportsStore::ReportEntry entry = ReportsStore::readReport(m_db->DBConnection(), rowFormId(current.row()));
        if (entry.params.size() > criteriaRows)
            throw ReportsStore::BuildError(
                QStringLiteral("The report %1 has more criteria than this screen can show.").arg(name).toStdString());
        QList<ReportsStore::CriterionRow> rows;
        for (int i = 0; i < entry.params.size(); ++i) {
            ReportsStore::CriterionRow row;
            row.caption = lblReport[i]->text();
            row.fieldName = entry.params.at(i).fieldName;
            row.dataType = entry.params.at(i).dataType;
            row.listVisible = cboParam[i]->isVisibleTo(this);
            row.listText = cboParam[i]->currentText();
            row.hasSelection = cboParam[i]->currentIndex() >= 0;
            row.itemData = row.hasSelection ? cboParam[i]->currentData().toLongLong() : 0;
            row.dateVisible = dtmParam[i]->isVisibleTo(this);
            row.date = dtmParam[i]->date();
            // The criteria line shows a date as the screens do, whatever form it was typed in.
            row.dateText = row.date.isValid() && !dateFormat().isEmpty() ? DateField::format(row.date, dateFormat())
                                                                          : dtmParam[i]->text().trimmed();
            rows << row;
        }
        ReportsStore::buildConditions(rows, texts);
        QStringList sortTexts;
        for (QComboBox *sort : cboSort)
            sortTexts << sort->currentText();
        texts.orderBy = ReportsStore::buildOrderBy(entry.sorts, sortTexts);
        if (name == QLatin1String(ReportsStore::actualWorksheetsName))
            counts = ReportsStore::readWorksheetCounts(m_db->DBConnection());
    }
    const QList<ReportsStore::ReportRun> runs = ReportsStore::plannedRuns(name, partyKey(), texts.where, counts);
    if (runs.size() > 1)
        Notices::inform(ReportsStore::twoReportsMessage(), Prompts::Icon::Information, Version::productNameText());
    for (const ReportsStore::ReportRun &run : runs) {
        ReportPreview::Properties properties;
        if (run.partyId)
            properties.append({QStringLiteral("PartyID"), *run.partyId});
        if (run.worksheetType)
            properties.append({QStringLiteral("WorkSheetType"), qint32(*run.worksheetType)});
        if (run.eventId)
            properties.append({QStringLiteral("EventID"), *run.eventId});
        properties.append({QStringLiteral("TimeFormat"), timeFormat()});
        properties.append({QStringLiteral("DateFormat"), dateFormat()});
        properties.append({QStringLiteral("ConnectionString"), m_db->DBConnection().connectionString()});
        properties.append({QStringLiteral("SQLWhere"), run.where});
        properties.append({QStringLiteral("SQLOrderBy"), texts.orderBy});
        properties.append({QStringLiteral("Criteria"), texts.criteria});
        properties.append({QStringLiteral("ReportName"), name});
        ReportPreview::show(run.reportName, properties, window());
    }
}

// ---------------------------------------------------------------------------------------------
// Name configuration

void frmReports::cmdConfig_Click(int index)
{
    if (cboParam[0]->count() == 0) {
        Notices::inform(QStringLiteral("You must have added a party in order to be able to configure the names and "
                                       "addresses or the casual names for the report."),
                        Prompts::Icon::Information, Version::productNameText());
        return;
    }
    const qint32 party = partyKey();
    const QString name = currentReportName();
    try {
        if (index == 0 && reportsIsFamilyAndFriends(name)) {
            QString description = QStringLiteral("Family and Friends Report");
            if (frmConfigureNames2::Edit(0, description, NameOwner::Database))
                rebuildFamilyLabels();
            return;
        }
        const PartyNameForm formalCasual = index == 0 ? PartyNameForm::Formal : PartyNameForm::Casual;
        QString description = QStringLiteral("Guest Reports");
        if (frmConfigureNames2::Edit(party, description, NameOwner::Party, formalCasual)) {
            try {
                const BusyCursor hourglass;
                CZefFunctions().GetMergeNames(party, formalCasual, NameOwner::Party, ListKind::Events);
            } catch (const DbError &error) {
                Notices::warn(error);
            }
        }
    } catch (const std::exception &error) {
        showError(error);
    }
}

void frmReports::rebuildFamilyLabels()
{
    const BusyCursor hourglass;
    NameConfiguration configuration;
    if (CurrentContext *context = CurrentContext::instance()) {
        configuration.options = context->GroupLabelConfig();
        configuration.separator = context->GroupSeparator();
        configuration.childrenFormat = context->GroupShowChildNameAs();
    }
    ReportsStore::rebuildAllHouseholdLabels(m_db->DBConnection(), configuration);
}

void registerReportScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmReports"), [] { return new frmReports; });
}

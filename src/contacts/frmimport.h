#pragma once

#include "app/childscreen.h"
#include "contacts/model/nameimportgrid.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class ImportGridModel;
class ImportRowsFilter;

// The import screen: a delimited text file is read into the grid vsfImport, the user maps its
// columns to household and person fields in the grid's mapping row, and the rows are imported as
// households of family and friends.
class frmImport final : public ChildScreen
{
    Q_OBJECT
public:
    explicit frmImport(QWidget *parent = nullptr);
    ~frmImport() override;

    void Form_Load() override;

    // The events of the screen's controls (the controls call them; tests may too).
    void cmdButton_Click(int Index); // 0 Browse, 1 Load File in Grid, 2 Import File, 3 Save Grid to File
    void cmdDelete_Click(int Index); // 0 Delete Row, 1 Delete Column
    void chkFirstRow_Click();
    void optDelimiter_Click(int Index);
    void txtDelimiter_Change();
    void txtFile_Change();
    // The drop-down list of a cell (empty for cells edited as plain text).
    QStringList vsfImport_BeforeEdit(int Row, int Col) const;
    // After the user changed a cell: the split offers.
    void vsfImport_AfterEdit(int Row, int Col);

    // The grid's content (rows and columns as the grid counts them, headings and numbers included).
    const NameImportGrid &grid() const { return m_grid; }
    // Sets a cell as the user's edit would, then runs the after-edit step.
    void editCell(int Row, int Col, const QString &text);
    // Puts the grid's cursor on (Row, Col) and selects to (EndRow, EndCol).
    void selectCells(int Row, int Col, int EndRow, int EndCol);

private:
    bool offerSplits(int Row, int Col);
    QGridLayout *buildFileChoices();
    QHBoxLayout *buildDelimiterChoices();
    QHBoxLayout *buildImportChoices();
    QHBoxLayout *buildRowTools();
    // The grid: the mapping rows kept in view above the data rows.
    QVBoxLayout *buildGrid();
    // Both grid views scroll, size their columns and keep one cursor together.
    void linkGridViews();
    void followTheScreenByTab();
    void browse();
    void loadFileInGrid();
    bool loadRecords(QByteArray text, const QString &separator, qsizetype *wideRecord, qsizetype *dropped);
    void importFile();
    void saveGrid();
    void refreshGrid();
    void sizeColumns(int extra);
    void numberRows();
    bool firstRowHasNames() const;
    // The cursor cell and the selection's far corner, in grid rows and columns; false without a cursor.
    bool cursor(int &row, int &col, int &endRow, int &endCol) const;

    QLineEdit *txtFile = nullptr;
    QPushButton *cmdButton[4] = {};
    QRadioButton *optDelimiter[4] = {};
    QLineEdit *txtDelimiter = nullptr;
    QRadioButton *optImport[2] = {};
    QCheckBox *chkFirstRow = nullptr;
    QProgressBar *szrStatus = nullptr;
    QLabel *lblRowCount[2] = {};
    QPushButton *cmdDelete[2] = {};
    QTableView *vsfImport = nullptr;       // the data rows
    QTableView *vsfImportFrozen = nullptr; // the mapping row (and the column names) kept in view

    NameImportGrid m_grid;
    NameImportSplits::Flags m_flags;
    QString m_saveSeparator = QStringLiteral("\t");
    ImportGridModel *m_model = nullptr;
    ImportRowsFilter *m_frozenRows = nullptr;
    ImportRowsFilter *m_dataRows = nullptr;
};

KELVORA_SCREENS_API_END

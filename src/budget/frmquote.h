#pragma once

#include "budget/model/budgetmodel.h"
#include "platform/dialogtransaction.h"
#include "platform/money.h"
#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class Connection;
class DateField;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QuoteItemsDelegate;
class QuoteItemsView;
class QuoteItemsModel;
class SaveOnLeaving;
class TimeField;

// The worksheet dialog: one worksheet of an expense category (its budget, its actual costs or a
// vendor's quote) with its items, rates, totals, delivery and payment schedule. Every edit is
// written at once inside one transaction on the dialog's handle: OK commits it, Cancel rolls it
// back, the close box asks. After the dialog has closed the worksheet's totals are posted into the
// category (its budget, actual costs or contract vendor's quote), from the database, whatever the
// user chose.
class frmQuote : public QDialog
{
    Q_OBJECT
public:
    // Opens the worksheet ColKey names ("Budget", "Actual", "Payments"; empty: the quote
    // BusinessAssignmentID) and returns true when the user saved. Nothing shows and nothing is posted
    // when the worksheet cannot be opened (a vendor category without a contract vendor is told so).
    static bool Edit(qint32 PartyID, const QString &strCategory, qint32 lngCategoryID, bool VendorRequired,
                     const QString &ColKey = QString(), qint32 BusinessAssignmentID = 0);

    explicit frmQuote(QWidget *parent = nullptr);
    ~frmQuote() override;

    // Edit's steps, callable without the modal loop: Open finds the worksheet, begins the
    // transaction and loads the dialog (false: nothing to show, everything undone); Close ends what
    // the dialog left open and posts; it returns what Edit returns.
    bool Open(qint32 PartyID, const QString &strCategory, qint32 lngCategoryID, bool VendorRequired, const QString &ColKey,
              qint32 BusinessAssignmentID);
    bool Close();

    // Recomputes the six totals from the grid's rows and the rates.
    void RefreshTotals();
    // Shares the grid's width among its columns.
    void SizeItemColumns();
    // Widens the dialog, within its screen, until every item column but the description shows
    // its texts whole by its share of the grid.
    void widenForItems();

    bool isChanged() const { return mblnChanged; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildItemsPage(QWidget *page);
    void buildPaymentPage(QWidget *page);
    QHBoxLayout *buildButtons();
    void watchFields();
    bool findWorksheet(qint32 businessAssignmentId);
    void loadDialog();
    void LoadItems();
    void LoadQuoteHeader();
    void setMoneyField(QLineEdit *field, Money value);
    // The field's amount as typed (empty is 0); nullopt when the text is no amount in range.
    std::optional<Money> moneyField(const QLineEdit *field) const;
    // The step run when an amount or rate field is left: unreadable text is refused with the
    // field's message and nothing is saved.
    bool leavingNumberField(const QLineEdit *field);
    bool leavingRateField(bool tax);
    bool leavingMoneyField(QLineEdit *field);
    void setGrandTotal(Money total);
    void recomputeBalance();
    void rateEdited(bool tax);
    void paymentEdited(int i);
    bool saveColumn(const char *column, const QVariant &value);
    bool saveDate(DateField *field, const char *column);
    void afterCellStored(int row, int column);
    void rebuildPaidByList();
    void addClicked();
    void deleteClicked();
    void okClicked();
    void cancelClicked();
    void helpClicked();
    // Ends the transaction; false when that failed (reported, the transaction stays open).
    bool finishTransaction(bool save);
    // Reports a failure of the dialog's work. One that ended the transaction undid the changes
    // made so far: the dialog then reads again what is stored, once the failed edit has unwound.
    void reportFailure(const DbError &error);
    void showStoredAgain();
    void closeConnection();
    bool postsOnClosing() const { return !mstrColKey.isEmpty() || m_selectedVendor; }
    void postWorksheet(Connection &c);
    void commitWithPosting();
    void markChanged() { mblnChanged = true; }

    // members of Edit
    qint32 mlngPartyID = 0;
    qint32 mlngCategoryID = 0;
    QString mstrCategory;
    bool mblnVendorRequired = false;
    QString mstrColKey;
    qint32 mlngBusinessAssignmentID = 0;
    QString mstrBusinessName;
    WorksheetType mlngWorksheetType = WorksheetType::Budget;
    bool m_selectedVendor = false;
    std::unique_ptr<CDBConnection> mcnnQuote;
    DialogTransaction m_transaction; // on mcnnQuote, gone before it
    bool mblnLoading = false;
    bool mblnChanged = false;
    bool mblnSaved = false;
    bool m_opened = false;
    bool m_widened = false; // the dialog has been widened for its items (on its first showing)
    bool m_posted = false; // the posting was committed with the saved items
    PercentRate m_taxRate;
    PercentRate m_tipRate;
    Money m_grandTotal;
    Money m_payments[3]; // Deposit, Pay1, Pay2 as stored (the fields show them in the minor unit)

    // controls
    QTabWidget *tabQuote;
    QuoteItemsView *vsfItems;
    QuoteItemsModel *m_items = nullptr;
    QuoteItemsDelegate *m_itemsDelegate;
    QLineEdit *dblTax;
    QLineEdit *dblTip;
    QLineEdit *cncTaxTtl;
    QLineEdit *cncTipTtl;
    QLabel *lblTotals[3];
    QLineEdit *cncSubTtl;
    QLineEdit *cncTaxTip;
    QLineEdit *cncTtl;
    DateField *dtmDeliveryDate;
    TimeField *dtmDeliveryTime;
    QPlainTextEdit *txtGeneral[3];
    QLineEdit *cncPayment[3];
    QLineEdit *cncBalance;
    QLineEdit *cncGTtl;
    DateField *dtmPayment[4];
    QCheckBox *chkPayment[4];
    QPushButton *cmdButtons[5];
    SaveOnLeaving *m_saving;
};

KELVORA_SCREENS_API_END

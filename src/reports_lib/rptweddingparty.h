#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/fedsubreport.h"

#include <QHash>

class Connection;
class SrptIndividualContact;

// rptWeddingParty, "Guests with Roles": every invitation whose role names a role, attending or
// not, grouped by role name under a grey heading across the page; in two columns each guest's
// name and household address, the household's home phone and the guest's own phone numbers and
// e-mail addresses. The titles print once, at the top of the first page.
class RptWeddingParty final : public ContractReport
{
public:
    RptWeddingParty();

    // The role holders the filter (empty, or a WHERE clause over the statement's tables) admits,
    // by role name.
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;

private:
    void formatEntry();
    // The row's guest by title, first and last name and suffix.
    QString roleHolderName();

    SrptIndividualContact *m_contacts = nullptr;
    QHash<qint64, Recordset> m_contactsOf; // by guest, read once
};

// srptIndividualContact: a guest's contact lines, each tagged by its kind ("(W) " work phone,
// "(PM) " personal mobile, "(WM) " business mobile, "(F) " fax, "(H) " personal e-mail, "(W) "
// business e-mail), empty ones left out and equal lines once.
class SrptIndividualContact final : public FedSubReport
{
public:
    SrptIndividualContact();

    // The tagged lines of one guest's contact columns, in the order above (Null counts as empty).
    static QStringList contactLines(const QVariant &workPhone, const QVariant &personalMobile, const QVariant &businessMobile,
                                    const QVariant &fax, const QVariant &personalEMail, const QVariant &businessEMail);
    // The Contact lines of every guest the condition on GuestNames selects, by guest.
    static QHash<qint64, Recordset> contactsByGuest(Connection &connection, const QString &guestCondition,
                                                    const QVariantList &params);
    // The one column of the rows.
    static QStringList fields();

protected:
    Recordset ownRows(Connection &connection) override;
};

#pragma once

#include "names/namebuilder.h"
#include "names/nameconfig.h"
#include "platform/listkind.h"
#include "platform/dberror.h"
#include "platform/modelapi.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <span>

KELVORA_MODEL_API_BEGIN

class CDBConnection;
class Connection;
class NamesContext;
struct NameConfiguration;

// The name and merge builders several subsystems share. The class keeps no state of its own but
// the names context it reads through: callers create one, call its members and let it go. Members
// that take a connection run on it and leave it open; the others open and close their own.
class CZefFunctions
{
public:
    // Uses the installed NamesContext (the main window's) for the family-and-friends list.
    CZefFunctions();
    explicit CZefFunctions(NamesContext &context);
    ~CZefFunctions();
    CZefFunctions(const CZefFunctions &) = delete;
    CZefFunctions &operator=(const CZefFunctions &) = delete;

    // What the calls below that go on past a failed part come back with: the failures of the parts
    // that kept their old texts, in the order they happened; empty when everything was stored.
    using FailedParts = QList<DbError>;

    // Builds and stores the household's Label and LookUp (GroupIDs) under the name configuration
    // Options / Separator / ShowChildNamesAs, on the caller's connection. A household that does not
    // exist or has no member is left unchanged. A failure throws DbError; the stored texts then keep
    // their previous values.
    void CreateLabelForGroup(qint32 GroupID, qint32 Options, const QString &Separator, const QString &ShowChildNamesAs,
                             CDBConnection &cnnDB);
    // The same for many households at once, in the caller's transaction on its connection (it
    // opens none): the households and their people are read in one pass each and one UPDATE is
    // prepared for all. A failure throws DbError and leaves the rollback to the caller. progress,
    // when given, receives the number of households done after each one.
    void CreateLabelsForGroups(const QList<qint32> &GroupIDs, const NameConfiguration &config, Connection &c,
                               const std::function<void(int)> &progress = {});

    // Rebuilds the merge rows of a set-up (PaperType Envelope: EnvelopeText by EnvelopeID, Label:
    // LabelText by LabelSetupID, Stationery: StationeryText by StationeryID; PaperID is the set-up)
    // from the households of party PartyID, or, with PaperType Party, the party's own names of all
    // its households (PartyDetails.FormalLabel when PaperID is PartyNameForm::Formal, else
    // CasualLabel). enmEventType is the kind of list (a ListKind, or a stationery kind): holiday-card
    // occasions name the households that get a card, events and the family-and-friends list the
    // invited members.
    // Under the configuration's bit 1 one row per household, else under bit 2 one row per person;
    // with neither nothing changes. Frozen rows are kept.
    // Each rebuild runs in one transaction: a failure leaves the previous rows in place and throws
    // DbError.
    void GetMergeNames(qint32 PartyID, qint32 PaperID, NameOwner PaperType, qint32 enmEventType);

    // Puts the household on the family-and-friends list (its primary person as the primary invitee,
    // every other real member invited) and rebuilds its formal or casual name in every party it
    // belongs to, under each party's own configuration. The listing stays when the names fail: the
    // names' failure comes back; a failure that stores nothing throws DbError.
    FailedParts UpdateFamilyNames(qint32 GroupID, PartyNameForm form);
    // The same for many households at once (start-up, import): each ends as if it had been called
    // for alone.
    FailedParts UpdateFamilyNames(const QList<qint32> &GroupIDs, PartyNameForm form);
    // A household left on the family screen after its members changed: its Label and LookUp under
    // the labels configuration and, where asked, its formal and casual names in every party (the
    // household put on the family-and-friends list first, as UpdateFamilyNames does), all committed
    // in one transaction on the caller's connection. A part that fails leaves its own texts as they
    // were and comes back in the result; the other parts are still written, unless the failure ended
    // the whole transaction: then none is, and it throws DbError.
    FailedParts UpdateHouseholdTexts(qint32 GroupID, const NameConfiguration &labels, bool formal, bool casual, Connection &c);
    // For many new or changed households at once (the import): what UpdateFamilyNames does for the
    // formal and the casual names and CreateLabelsForGroups does under the labels configuration,
    // reading the households and their people once, in the caller's transaction on its connection
    // (it opens none). A failure throws DbError and leaves the rollback to the caller; progress
    // receives the number of households labelled.
    void UpdateFamilyNamesAndLabels(const QList<qint32> &GroupIDs, const NameConfiguration &labels, Connection &c,
                                    const std::function<void(int)> &progress = {});

    // The family-and-friends list these functions put households on.
    qint32 familyListId() const;

private:
    void listOnFamilyAndFriends(const QList<qint32> &GroupIDs, Connection &c);
    // GetMergeNames's two rebuilds, on its connection.
    void MergeGroupNames(Connection &c, qint32 PartyID, qint32 PaperID, qint32 Options, NameOwner PaperType,
                         qint32 enmEventType);
    void MergeGuestNames(Connection &c, qint32 PartyID, qint32 PaperID, qint32 Options, NameOwner PaperType);

    NamesContext *m_context;
};

// The names of households as they are written (the import), built from what is written rather than
// read back: each household's Label and LookUp under the labels configuration, and its row on the
// family-and-friends list with its formal and casual names and its members invited, the same rows
// CZefFunctions::UpdateFamilyNamesAndLabels gives a household. It writes in the caller's transaction
// on the connection, which must outlive it. Failures throw DbError.
class NewHouseholdNames
{
public:
    NewHouseholdNames(Connection &c, const NameConfiguration &labels, qint32 familyListId);
    ~NewHouseholdNames();
    NewHouseholdNames(const NewHouseholdNames &) = delete;
    NewHouseholdNames &operator=(const NewHouseholdNames &) = delete;

    // The household's Label and LookUp; nullopt when its members give none.
    std::optional<NameBuilder::Result> label(std::span<const NameBuilder::Member> members,
                                             const NameBuilder::Address &address) const;
    // Names the written household on the list (its members the primary person first); its rows are
    // written by write().
    void list(qint32 groupId, std::span<const NameBuilder::Member> members, const NameBuilder::Address &address);
    // Writes the rows on the list waiting that fill whole statements, once the households listed so
    // far are written: a large import keeps no more than a statement's rows waiting.
    void writeFullStatements();
    // Writes the rows of the households listed so far: their rows on the list with both names, many
    // to a statement, and their members' invitations in one statement, the primary person as the
    // primary invitee.
    void write();

private:
    struct Pending;
    Connection &m_connection;
    qint32 m_list;
    std::unique_ptr<Pending> m_pending;
};

KELVORA_MODEL_API_END

#pragma once

#include "platform/modelapi.h"

#include <QFlags>
#include <QString>

KELVORA_MODEL_API_BEGIN

// How the names and address of a household (or of one person) become a mailing text. The bit set
// is stored in a long integer column; the separator and the children format travel beside it.
enum class NameOption : qint32 {
    PerHousehold = 1,            // merge rows: one row per household
    PerPerson = 2,               // merge rows: one row per person
    FormalFirstNames = 4,        // the first name; clear: the casual name
    CasualFirstNames = 8,        // written for the casual choice; the builders test only 4
    Titles = 16,
    FirstNames = 32,
    ShortCoupleForm = 64,        // "Mr. and Mrs. John Smith" for a couple of one last name
    LastNames = 128,
    Suffixes = 256,
    BreakDifferentLastNames = 512,
    ExcludeGuestOf = 1024,       // leave out the "Guest Of" placeholder rows
    IncludeChildren = 2048,
    ChildrenOwnLine = 4096,
    ChildrenByName = 8192,
    ChildrenAsFormat = 16384,    // the children as the children format text
    Address = 32768,
    Country = 65536,             // only together with Address
    FamilyForm = 131072,         // "The Smith Family" for households with children
};
Q_DECLARE_FLAGS(NameOptions, NameOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NameOptions)

// Who keeps a configuration (the owner codes of the configuration dialog and the merge builder).
enum class NameOwner : qint32 {
    Envelope = 1,   // EnvelopeSetup, by EnvelopeID
    Label = 2,      // LabelSetup, by LabelSetupID
    Stationery = 4, // StationerySetup, by StationeryID
    Party = 16,     // Parties, by PartyID: LabelConfiguration1 formal, LabelConfiguration2 casual
    Database = 32,  // the DBInfo row: the households' own labels
};

// Which of a party's own names a configuration under NameOwner::Party is for (the configuration
// id the dialog and the merge builder take in place of a set-up's). Written PartyNameForm::Formal.
namespace PartyNameForms {
enum PartyNameForm : qint32 { Formal = 1, Casual = 2 };
} // namespace PartyNameForms
using PartyNameForms::PartyNameForm;

struct NameConfiguration
{
    qint32 options = 0;
    QString separator; // the word that joins two people or the last child ("and")
    QString childrenFormat; // the text that stands for all children ("Family")

    bool has(NameOption option) const { return (options & qint32(option)) != 0; }
};

KELVORA_MODEL_API_END

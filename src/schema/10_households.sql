-- Households, people, their birthdays and anniversaries, and the category pick-list.

-- One row per household; MyFamily -1 on the user's own.
CREATE TABLE GroupIDs (
    GroupID INTEGER PRIMARY KEY,
    MyFamily YESNO NOT NULL DEFAULT 0 CHECK (MyFamily = 0 OR MyFamily = -1 OR MyFamily = 1),
    Category TEXT COLLATE NOCASE CHECK (length(Category) <= 255),
    Address TEXT COLLATE NOCASE CHECK (length(Address) <= 255),
    City TEXT COLLATE NOCASE CHECK (length(City) <= 255),
    State TEXT COLLATE NOCASE CHECK (length(State) <= 255),
    PostalCode TEXT COLLATE NOCASE CHECK (length(PostalCode) <= 10),
    Country TEXT COLLATE NOCASE CHECK (length(Country) <= 50),
    OutOfTown YESNO NOT NULL DEFAULT 0 CHECK (OutOfTown = 0 OR OutOfTown = -1 OR OutOfTown = 1),
    HPhone TEXT COLLATE NOCASE CHECK (length(HPhone) <= 17),
    Notes TEXT,
    Anniversary DATETIME CHECK (Anniversary IS NULL OR datetime(Anniversary, '+0 days') IS Anniversary),
    Label TEXT,
    LookUp TEXT COLLATE NOCASE CHECK (length(LookUp) <= 255)
);

CREATE INDEX ix_GroupIDs_Category ON GroupIDs (Category);

-- One row per person. Type: 0 head, 1 significant other, 2 child.
-- Name parts are never Null: a Null written to them stores ''.
CREATE TABLE GuestNames (
    GuestID INTEGER PRIMARY KEY,
    GroupID INTEGER REFERENCES GroupIDs (GroupID) ON DELETE CASCADE,
    Type INTEGER DEFAULT 0,
    GuestOf YESNO NOT NULL DEFAULT 0 CHECK (GuestOf = 0 OR GuestOf = -1 OR GuestOf = 1),
    GTitle TEXT COLLATE NOCASE NOT NULL ON CONFLICT REPLACE DEFAULT '' CHECK (length(GTitle) <= 255),
    GFName TEXT COLLATE NOCASE NOT NULL ON CONFLICT REPLACE DEFAULT '' CHECK (length(GFName) <= 50),
    GLName TEXT COLLATE NOCASE NOT NULL ON CONFLICT REPLACE DEFAULT '' CHECK (length(GLName) <= 50),
    GSuffix TEXT COLLATE NOCASE NOT NULL ON CONFLICT REPLACE DEFAULT '' CHECK (length(GSuffix) <= 255),
    GCName TEXT COLLATE NOCASE NOT NULL ON CONFLICT REPLACE DEFAULT '' CHECK (length(GCName) <= 50),
    Gender TEXT COLLATE NOCASE CHECK (length(Gender) <= 1),
    Birthday DATETIME CHECK (Birthday IS NULL OR datetime(Birthday, '+0 days') IS Birthday),
    Age INTEGER,
    HebrewName TEXT COLLATE NOCASE CHECK (length(HebrewName) <= 255),
    Sect TEXT COLLATE NOCASE CHECK (length(Sect) <= 255),
    WPhone TEXT COLLATE NOCASE CHECK (length(WPhone) <= 17),
    BMPhone TEXT COLLATE NOCASE CHECK (length(BMPhone) <= 17),
    PMPhone TEXT COLLATE NOCASE CHECK (length(PMPhone) <= 17),
    FPhone TEXT COLLATE NOCASE CHECK (length(FPhone) <= 17),
    PersonalEMail TEXT COLLATE NOCASE CHECK (length(PersonalEMail) <= 100),
    BusinessEMail TEXT COLLATE NOCASE CHECK (length(BusinessEMail) <= 100)
);

-- Households are listed with their Type 0 person.
CREATE INDEX ix_GuestNames_GroupID_Type ON GuestNames (GroupID, Type);

-- Next birthday of each person, and the past ones as history.
CREATE TABLE Birthdays (
    GuestID INTEGER NOT NULL REFERENCES GuestNames (GuestID) ON DELETE CASCADE,
    Birthday DATETIME NOT NULL CHECK (Birthday IS NULL OR datetime(Birthday, '+0 days') IS Birthday),
    Called YESNO NOT NULL DEFAULT 0 CHECK (Called = 0 OR Called = -1 OR Called = 1),
    GiftSent YESNO NOT NULL DEFAULT 0 CHECK (GiftSent = 0 OR GiftSent = -1 OR GiftSent = 1),
    DateGiftSent DATETIME CHECK (DateGiftSent IS NULL OR datetime(DateGiftSent, '+0 days') IS DateGiftSent),
    GiftDescription TEXT COLLATE NOCASE CHECK (length(GiftDescription) <= 255),
    PRIMARY KEY (GuestID, Birthday)
);

-- Home page and calendar look birthdays up by date.
CREATE INDEX ix_Birthdays_Birthday ON Birthdays (Birthday);

-- Next anniversary of each couple, and the past ones.
CREATE TABLE Anniversaries (
    GroupID INTEGER NOT NULL REFERENCES GroupIDs (GroupID) ON DELETE CASCADE,
    Anniversary DATETIME NOT NULL CHECK (Anniversary IS NULL OR datetime(Anniversary, '+0 days') IS Anniversary),
    Called YESNO NOT NULL DEFAULT 0 CHECK (Called = 0 OR Called = -1 OR Called = 1),
    GiftSent YESNO NOT NULL DEFAULT 0 CHECK (GiftSent = 0 OR GiftSent = -1 OR GiftSent = 1),
    DateGiftSent DATETIME CHECK (DateGiftSent IS NULL OR datetime(DateGiftSent, '+0 days') IS DateGiftSent),
    GiftDescription TEXT COLLATE NOCASE CHECK (length(GiftDescription) <= 255),
    PRIMARY KEY (GroupID, Anniversary)
);

CREATE INDEX ix_Anniversaries_Anniversary ON Anniversaries (Anniversary);

-- Shipped pick-list values. EventTypeID 0 for every kind.
CREATE TABLE Picklists (
    ListType TEXT COLLATE NOCASE CHECK (length(ListType) <= 255),
    Value TEXT COLLATE NOCASE CHECK (length(Value) <= 255),
    EventTypeID INTEGER DEFAULT 0,
    PicklistID INTEGER PRIMARY KEY
);

CREATE INDEX ix_Picklists_ListType_EventTypeID ON Picklists (ListType, EventTypeID);

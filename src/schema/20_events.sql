-- Kinds of event, events (also card occasions and the two pseudo-events) and their lists.

-- A kind inserted by name alone is an ordinary kind.
CREATE TABLE EventTypes (
    EventTypeID INTEGER PRIMARY KEY,
    EventType TEXT COLLATE NOCASE CHECK (length(EventType) <= 255),
    IsMitzvahEvent YESNO NOT NULL DEFAULT 0 CHECK (IsMitzvahEvent = 0 OR IsMitzvahEvent = -1 OR IsMitzvahEvent = 1),
    AliyotRequired YESNO NOT NULL DEFAULT 0 CHECK (AliyotRequired = 0 OR AliyotRequired = -1 OR AliyotRequired = 1),
    IsHolidayCard YESNO NOT NULL DEFAULT 0 CHECK (IsHolidayCard = 0 OR IsHolidayCard = -1 OR IsHolidayCard = 1),
    IsGreetingCard YESNO NOT NULL DEFAULT 0 CHECK (IsGreetingCard = 0 OR IsGreetingCard = -1 OR IsGreetingCard = 1),
    IsFamilyAndFriends YESNO NOT NULL DEFAULT 0 CHECK (IsFamilyAndFriends = 0 OR IsFamilyAndFriends = -1 OR IsFamilyAndFriends = 1),
    IncludeOnCalendar YESNO NOT NULL DEFAULT 0 CHECK (IncludeOnCalendar = 0 OR IncludeOnCalendar = -1 OR IncludeOnCalendar = 1),
    SourceTable TEXT COLLATE NOCASE CHECK (length(SourceTable) <= 255)
);

CREATE INDEX ix_EventTypes_EventType ON EventTypes (EventType);

-- One row per event, per holiday-card occasion, and the two pseudo-events.
CREATE TABLE Parties (
    PartyID INTEGER PRIMARY KEY,
    EventTypeID INTEGER REFERENCES EventTypes (EventTypeID),
    PartyName TEXT COLLATE NOCASE CHECK (length(PartyName) <= 100),
    Date DATETIME CHECK (Date IS NULL OR datetime(Date, '+0 days') IS Date),
    Time DATETIME CHECK (Time IS NULL OR datetime(Time, '+0 days') IS Time),
    EndTime DATETIME CHECK (EndTime IS NULL OR datetime(EndTime, '+0 days') IS EndTime),
    GivenBy TEXT COLLATE NOCASE CHECK (length(GivenBy) <= 100),
    Theme TEXT COLLATE NOCASE CHECK (length(Theme) <= 75),
    Address TEXT COLLATE NOCASE CHECK (length(Address) <= 255),
    City TEXT COLLATE NOCASE CHECK (length(City) <= 255),
    State TEXT COLLATE NOCASE CHECK (length(State) <= 255),
    PostalCode TEXT COLLATE NOCASE CHECK (length(PostalCode) <= 10),
    Country TEXT COLLATE NOCASE CHECK (length(Country) <= 50),
    EstGuests INTEGER,
    Style TEXT COLLATE NOCASE CHECK (length(Style) <= 255),
    Colors TEXT COLLATE NOCASE CHECK (length(Colors) <= 50),
    FoodService TEXT COLLATE NOCASE CHECK (length(FoodService) <= 255),
    Notes TEXT,
    HonorGuestIDs TEXT COLLATE NOCASE CHECK (length(HonorGuestIDs) <= 255),
    AddToTaskList YESNO NOT NULL DEFAULT 0 CHECK (AddToTaskList = 0 OR AddToTaskList = -1 OR AddToTaskList = 1),
    TrackInvitations YESNO NOT NULL DEFAULT 0 CHECK (TrackInvitations = 0 OR TrackInvitations = -1 OR TrackInvitations = 1),
    TrackBudget YESNO NOT NULL DEFAULT 0 CHECK (TrackBudget = 0 OR TrackBudget = -1 OR TrackBudget = 1),
    TrackGifts YESNO NOT NULL DEFAULT 0 CHECK (TrackGifts = 0 OR TrackGifts = -1 OR TrackGifts = 1),
    TrackHonors YESNO NOT NULL DEFAULT 0 CHECK (TrackHonors = 0 OR TrackHonors = -1 OR TrackHonors = 1),
    TrackVolFood YESNO NOT NULL DEFAULT 0 CHECK (TrackVolFood = 0 OR TrackVolFood = -1 OR TrackVolFood = 1),
    CandleLighting YESNO NOT NULL DEFAULT 0 CHECK (CandleLighting = 0 OR CandleLighting = -1 OR CandleLighting = 1),
    MenuSelectionRequired YESNO NOT NULL DEFAULT 0 CHECK (MenuSelectionRequired = 0 OR MenuSelectionRequired = -1 OR MenuSelectionRequired = 1),
    CardDescription TEXT COLLATE NOCASE CHECK (length(CardDescription) <= 255),
    CardImage BLOB,
    Store TEXT COLLATE NOCASE CHECK (length(Store) <= 255),
    Qty INTEGER,
    Cost CURRENCY CHECK (typeof(Cost) IN ('integer','null')),
    WEBSite TEXT COLLATE NOCASE CHECK (length(WEBSite) <= 255),
    SendToAll YESNO NOT NULL DEFAULT 0 CHECK (SendToAll = 0 OR SendToAll = -1 OR SendToAll = 1),
    SendToSame YESNO NOT NULL DEFAULT 0 CHECK (SendToSame = 0 OR SendToSame = -1 OR SendToSame = 1),
    SendToReceived YESNO NOT NULL DEFAULT 0 CHECK (SendToReceived = 0 OR SendToReceived = -1 OR SendToReceived = 1),
    LabelConfiguration1 INTEGER DEFAULT 500,
    LabelConfiguration2 INTEGER DEFAULT 168,
    Separator TEXT COLLATE NOCASE DEFAULT 'and' CHECK (length(Separator) <= 255),
    ShowChildNamesAs TEXT COLLATE NOCASE DEFAULT 'Family' CHECK (length(ShowChildNamesAs) <= 255)
);

CREATE INDEX ix_Parties_EventTypeID ON Parties (EventTypeID);
CREATE INDEX ix_Parties_Date ON Parties (Date);

-- Card occasions: one name in many years, never twice on one date.
CREATE UNIQUE INDEX ux_Parties_PartyName_Date ON Parties (PartyName, Date);

-- Events (every kind but the holiday-card one): one name once, whatever the dates.
CREATE TRIGGER tr_Parties_EventName_Insert
BEFORE INSERT ON Parties
FOR EACH ROW
WHEN NOT EXISTS (SELECT 1 FROM EventTypes t
                 WHERE t.EventTypeID = NEW.EventTypeID AND t.IsHolidayCard = -1)
BEGIN
    SELECT RAISE(ABORT, 'UNIQUE constraint failed: Parties.PartyName')
    WHERE EXISTS (SELECT 1 FROM Parties p
                  WHERE p.PartyName = NEW.PartyName COLLATE NOCASE
                    AND NOT EXISTS (SELECT 1 FROM EventTypes t
                                    WHERE t.EventTypeID = p.EventTypeID AND t.IsHolidayCard = -1)); END;

CREATE TRIGGER tr_Parties_EventName_Update
BEFORE UPDATE OF PartyName, EventTypeID ON Parties
FOR EACH ROW
WHEN NOT EXISTS (SELECT 1 FROM EventTypes t
                 WHERE t.EventTypeID = NEW.EventTypeID AND t.IsHolidayCard = -1)
BEGIN
    SELECT RAISE(ABORT, 'UNIQUE constraint failed: Parties.PartyName')
    WHERE EXISTS (SELECT 1 FROM Parties p
                  WHERE p.PartyName = NEW.PartyName COLLATE NOCASE
                    AND p.PartyID <> OLD.PartyID
                    AND NOT EXISTS (SELECT 1 FROM EventTypes t
                                    WHERE t.EventTypeID = p.EventTypeID AND t.IsHolidayCard = -1)); END;

-- Honoured children of an event.
CREATE TABLE PartyGuestHonorIDs (
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    GuestID INTEGER NOT NULL REFERENCES GuestNames (GuestID) ON DELETE CASCADE,
    PRIMARY KEY (PartyID, GuestID)
);

CREATE INDEX ix_PartyGuestHonorIDs_GuestID ON PartyGuestHonorIDs (GuestID);

CREATE TABLE Journal (
    EntryID INTEGER PRIMARY KEY,
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    EntryDate DATETIME CHECK (EntryDate IS NULL OR datetime(EntryDate, '+0 days') IS EntryDate),
    Subject TEXT COLLATE NOCASE CHECK (length(Subject) <= 255),
    Entry TEXT
);

CREATE INDEX ix_Journal_PartyID ON Journal (PartyID);

-- Time line of an event, read in EventOrder.
CREATE TABLE Music (
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    EventOrder INTEGER,
    EventTime DATETIME CHECK (EventTime IS NULL OR datetime(EventTime, '+0 days') IS EventTime),
    Event TEXT COLLATE NOCASE CHECK (length(Event) <= 255),
    Song TEXT COLLATE NOCASE CHECK (length(Song) <= 255),
    SungBy TEXT COLLATE NOCASE CHECK (length(SungBy) <= 255),
    TimelineNotes TEXT,
    MusicID INTEGER PRIMARY KEY
);

CREATE INDEX ix_Music_PartyID_EventOrder ON Music (PartyID, EventOrder);

-- Shipped time-line steps per kind, copied into Music for a new event.
CREATE TABLE DefSubEventStages (
    EventTypeID INTEGER,
    StageOrder INTEGER,
    StageOfEvent TEXT COLLATE NOCASE CHECK (length(StageOfEvent) <= 255),
    DefSubEventStageID INTEGER PRIMARY KEY
);

CREATE INDEX ix_DefSubEventStages_EventTypeID ON DefSubEventStages (EventTypeID, StageOrder);

CREATE TABLE Aliyot (
    AliyahID INTEGER PRIMARY KEY,
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    AliyahNo INTEGER,
    Aliyah TEXT COLLATE NOCASE CHECK (length(Aliyah) <= 255),
    AliyahNote TEXT
);

CREATE INDEX ix_Aliyot_PartyID_AliyahNo ON Aliyot (PartyID, AliyahNo);

CREATE TABLE CandleLighting (
    CandleID INTEGER PRIMARY KEY,
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    CandleNo INTEGER,
    Song TEXT COLLATE NOCASE CHECK (length(Song) <= 255),
    CandleNotes TEXT
);

CREATE INDEX ix_CandleLighting_PartyID_CandleNo ON CandleLighting (PartyID, CandleNo);

-- Roles and honours belong to the kind, not to one event.
CREATE TABLE EventTypeRoles (
    RoleID INTEGER PRIMARY KEY,
    EventTypeID INTEGER,
    RoleName TEXT COLLATE NOCASE CHECK (length(RoleName) <= 255)
);

CREATE INDEX ix_EventTypeRoles_EventTypeID_RoleName ON EventTypeRoles (EventTypeID, RoleName);

CREATE TABLE FoodVolunteers (
    FoodItemID INTEGER PRIMARY KEY,
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    GuestID INTEGER REFERENCES GuestNames (GuestID) ON DELETE CASCADE,
    FoodItem TEXT COLLATE NOCASE CHECK (length(FoodItem) <= 255),
    FoodQty TEXT COLLATE NOCASE CHECK (length(FoodQty) <= 255),
    FoodNotes TEXT
);

CREATE INDEX ix_FoodVolunteers_PartyID ON FoodVolunteers (PartyID);
CREATE INDEX ix_FoodVolunteers_GuestID ON FoodVolunteers (GuestID);

-- DefaultSelection -1 on the event's "Undecided" item.
CREATE TABLE Menu (
    MenuID INTEGER PRIMARY KEY,
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    MenuItem TEXT COLLATE NOCASE CHECK (length(MenuItem) <= 255),
    DefaultSelection YESNO NOT NULL DEFAULT 0 CHECK (DefaultSelection = 0 OR DefaultSelection = -1 OR DefaultSelection = 1)
);

CREATE INDEX ix_Menu_PartyID ON Menu (PartyID);

-- Invitations and answers, seating, hotel rooms, gifts and card lists.

-- One row per household in an event (or on an occasion's card list).
CREATE TABLE PartyDetails (
    PartyGroupID INTEGER PRIMARY KEY,
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    GroupID INTEGER NOT NULL REFERENCES GroupIDs (GroupID) ON DELETE CASCADE,
    RSVPd YESNO NOT NULL DEFAULT 0 CHECK (RSVPd = 0 OR RSVPd = -1 OR RSVPd = 1),
    RSVPNote TEXT,
    FormalLabel TEXT,
    CasualLabel TEXT,
    ADate DATETIME CHECK (ADate IS NULL OR datetime(ADate, '+0 days') IS ADate),
    ATime DATETIME CHECK (ATime IS NULL OR datetime(ATime, '+0 days') IS ATime),
    ALocation TEXT COLLATE NOCASE CHECK (length(ALocation) <= 255),
    ACarrier TEXT COLLATE NOCASE CHECK (length(ACarrier) <= 255),
    ACarrierNo TEXT COLLATE NOCASE CHECK (length(ACarrierNo) <= 15),
    Pickup YESNO NOT NULL DEFAULT 0 CHECK (Pickup = 0 OR Pickup = -1 OR Pickup = 1),
    DDate DATETIME CHECK (DDate IS NULL OR datetime(DDate, '+0 days') IS DDate),
    DTime DATETIME CHECK (DTime IS NULL OR datetime(DTime, '+0 days') IS DTime),
    DLocation TEXT COLLATE NOCASE CHECK (length(DLocation) <= 255),
    DCarrier TEXT COLLATE NOCASE CHECK (length(DCarrier) <= 255),
    DCarrierNo TEXT COLLATE NOCASE CHECK (length(DCarrierNo) <= 15),
    DropOff YESNO NOT NULL DEFAULT 0 CHECK (DropOff = 0 OR DropOff = -1 OR DropOff = 1),
    Hotel TEXT COLLATE NOCASE CHECK (length(Hotel) <= 255),
    CheckInDate DATETIME CHECK (CheckInDate IS NULL OR datetime(CheckInDate, '+0 days') IS CheckInDate),
    CheckOutDate DATETIME CHECK (CheckOutDate IS NULL OR datetime(CheckOutDate, '+0 days') IS CheckOutDate),
    AccNote TEXT,
    GReceived YESNO NOT NULL DEFAULT 0 CHECK (GReceived = 0 OR GReceived = -1 OR GReceived = 1),
    GDateReceived DATETIME CHECK (GDateReceived IS NULL OR datetime(GDateReceived, '+0 days') IS GDateReceived),
    GThankYou YESNO NOT NULL DEFAULT 0 CHECK (GThankYou = 0 OR GThankYou = -1 OR GThankYou = 1),
    GDateThankYou DATETIME CHECK (GDateThankYou IS NULL OR datetime(GDateThankYou, '+0 days') IS GDateThankYou),
    GDescription TEXT COLLATE NOCASE CHECK (length(GDescription) <= 255),
    GNote TEXT,
    MonetaryGift CURRENCY CHECK (typeof(MonetaryGift) IN ('integer','null')),
    SendCard YESNO NOT NULL DEFAULT 0 CHECK (SendCard = 0 OR SendCard = -1 OR SendCard = 1),
    ReceivedCard YESNO NOT NULL DEFAULT 0 CHECK (ReceivedCard = 0 OR ReceivedCard = -1 OR ReceivedCard = 1),
    DateMailed DATETIME CHECK (DateMailed IS NULL OR datetime(DateMailed, '+0 days') IS DateMailed),
    SentCardLastYear YESNO NOT NULL DEFAULT 0 CHECK (SentCardLastYear = 0 OR SentCardLastYear = -1 OR SentCardLastYear = 1),
    ReceivedCardLastYear YESNO NOT NULL DEFAULT 0 CHECK (ReceivedCardLastYear = 0 OR ReceivedCardLastYear = -1 OR ReceivedCardLastYear = 1)
);

CREATE UNIQUE INDEX ux_PartyDetails_PartyID_GroupID ON PartyDetails (PartyID, GroupID);
CREATE INDEX ix_PartyDetails_GroupID ON PartyDetails (GroupID);
-- The card counts of an event (the home page's holiday-card panel) read from the index alone.
CREATE INDEX ix_PartyDetails_PartyID_Cards ON PartyDetails (PartyID, SendCard, DateMailed);

-- One row per person invited to an event. TableID, RoleID, AliyahID and
-- CandleID hold 0 for none; MenuID is Null until a menu item is chosen.
CREATE TABLE Invitees (
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    GuestID INTEGER NOT NULL REFERENCES GuestNames (GuestID) ON DELETE CASCADE,
    [Primary] YESNO NOT NULL DEFAULT 0 CHECK ([Primary] = 0 OR [Primary] = -1 OR [Primary] = 1),
    Attending YESNO NOT NULL DEFAULT 0 CHECK (Attending = 0 OR Attending = -1 OR Attending = 1),
    MenuID INTEGER,
    TableID INTEGER DEFAULT 0,
    Seat INTEGER DEFAULT 0,
    RoleID INTEGER DEFAULT 0,
    RoleNotes TEXT,
    AliyahID INTEGER DEFAULT 0,
    CandleID INTEGER DEFAULT 0,
    PhoneticSpelling TEXT COLLATE NOCASE CHECK (length(PhoneticSpelling) <= 255),
    Relationship TEXT COLLATE NOCASE CHECK (length(Relationship) <= 255),
    PRIMARY KEY (PartyID, GuestID)
);

CREATE INDEX ix_Invitees_GuestID ON Invitees (GuestID);

-- Seating tables, numbered by the seating screen within the event.
CREATE TABLE Tables (
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    TableID INTEGER NOT NULL,
    TableName TEXT COLLATE NOCASE CHECK (length(TableName) <= 255),
    NumSeats INTEGER,
    PRIMARY KEY (PartyID, TableID)
);

CREATE TABLE HotelRooms (
    PartyGroupID INTEGER REFERENCES PartyDetails (PartyGroupID) ON DELETE CASCADE,
    RoomType TEXT COLLATE NOCASE CHECK (length(RoomType) <= 255),
    NumNights INTEGER,
    NonSmoking YESNO NOT NULL DEFAULT 0 CHECK (NonSmoking = 0 OR NonSmoking = -1 OR NonSmoking = 1),
    HotelRoomID INTEGER PRIMARY KEY
);

CREATE INDEX ix_HotelRooms_PartyGroupID ON HotelRooms (PartyGroupID);

CREATE TABLE OtherGifts (
    PartyGroupID INTEGER REFERENCES PartyDetails (PartyGroupID) ON DELETE CASCADE,
    Item TEXT COLLATE NOCASE CHECK (length(Item) <= 255),
    Manufacturer TEXT COLLATE NOCASE CHECK (length(Manufacturer) <= 255),
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    Qty INTEGER,
    ReturnQty INTEGER,
    Store TEXT COLLATE NOCASE CHECK (length(Store) <= 255),
    OtherGiftID INTEGER PRIMARY KEY
);

CREATE INDEX ix_OtherGifts_PartyGroupID ON OtherGifts (PartyGroupID);

CREATE TABLE ThankyouGifts (
    GiftID INTEGER PRIMARY KEY,
    PartyID INTEGER REFERENCES Parties (PartyID) ON DELETE CASCADE,
    GuestID INTEGER REFERENCES GuestNames (GuestID) ON DELETE CASCADE,
    Item TEXT COLLATE NOCASE CHECK (length(Item) <= 255),
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    Manufacturer TEXT COLLATE NOCASE CHECK (length(Manufacturer) <= 255),
    Qty INTEGER,
    UnitPrice CURRENCY CHECK (typeof(UnitPrice) IN ('integer','null'))
);

CREATE INDEX ix_ThankyouGifts_PartyID ON ThankyouGifts (PartyID);
CREATE INDEX ix_ThankyouGifts_GuestID ON ThankyouGifts (GuestID);

-- Gift registry: items given by a household in an event, and the registry itself.
CREATE TABLE GiftsGiven (
    GiftID INTEGER,
    PartyGroupID INTEGER REFERENCES PartyDetails (PartyGroupID) ON DELETE CASCADE,
    Qty INTEGER,
    ReturnQty INTEGER,
    GiftsGivenID INTEGER PRIMARY KEY
);

CREATE INDEX ix_GiftsGiven_PartyGroupID ON GiftsGiven (PartyGroupID);

CREATE TABLE Registry (
    GiftID INTEGER PRIMARY KEY,
    Rcvd INTEGER DEFAULT 0,
    ReturnQty INTEGER DEFAULT 0
);

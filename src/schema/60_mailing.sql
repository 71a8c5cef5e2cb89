-- Envelopes, labels and stationery: the named set-ups of each event or card
-- list, the label sheets they print on, stationery kinds and templates, and
-- the merged name rows of each set-up. Lengths on paper are twips.
-- Codes: UnitsOfMeasure 0 inches, 1 millimetres; Orientation 1 portrait,
-- 2 landscape; PaperSize the printer's paper code (256 and up custom).

-- Names of envelope set-ups. Default: a new event gets one of this name.
-- DefaultCards: a new holiday-card occasion gets one.
CREATE TABLE EnvelopeTypes (
    EnvelopeTypeID INTEGER PRIMARY KEY,
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    [Default] YESNO NOT NULL DEFAULT 0 CHECK ([Default] = 0 OR [Default] = -1 OR [Default] = 1),
    DefaultCards YESNO NOT NULL DEFAULT 0 CHECK (DefaultCards = 0 OR DefaultCards = -1 OR DefaultCards = 1)
);

-- Names of label set-ups, as for envelopes.
CREATE TABLE LabelTypes (
    LabelTypeID INTEGER PRIMARY KEY,
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    [Default] YESNO NOT NULL DEFAULT 0 CHECK ([Default] = 0 OR [Default] = -1 OR [Default] = 1),
    DefaultCards YESNO NOT NULL DEFAULT 0 CHECK (DefaultCards = 0 OR DefaultCards = -1 OR DefaultCards = 1)
);

-- One envelope set-up of an event or card list. Set-ups are inserted with
-- PartyID and EnvelopeTypeID only: the defaults make a #10 envelope
-- (9.5 x 4.125 in, landscape) with the address and return address placed
-- automatically. Position codes: 0 automatic, 1 at the two margins.
-- Justification: 0 left, 1 centred.
CREATE TABLE EnvelopeSetup (
    EnvelopeID INTEGER PRIMARY KEY,
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    EnvelopeTypeID INTEGER NOT NULL,
    UnitsOfMeasure INTEGER DEFAULT 0 CHECK (UnitsOfMeasure IN (0,1)),
    Height REAL DEFAULT 5940,
    Width REAL DEFAULT 13680,
    Orientation INTEGER DEFAULT 2 CHECK (Orientation IN (1,2)),
    PrinterName TEXT COLLATE NOCASE DEFAULT '' CHECK (length(PrinterName) <= 255),
    PaperSize INTEGER DEFAULT 20,
    PaperBin INTEGER DEFAULT 0,
    TextAngle INTEGER DEFAULT 0 CHECK (TextAngle IN (0,90)),
    ContentPosition INTEGER DEFAULT 0 CHECK (ContentPosition IN (0,1)),
    ContentTopMargin REAL DEFAULT 2880,
    ContentLeftMargin REAL DEFAULT 5760,
    ContentJustification INTEGER DEFAULT 0,
    ReturnAddress TEXT DEFAULT '',
    ReturnAddressPosition INTEGER DEFAULT 0 CHECK (ReturnAddressPosition IN (0,1)),
    ReturnTopMargin REAL DEFAULT 360,
    ReturnLeftMargin REAL DEFAULT 360,
    ReturnJustification INTEGER DEFAULT 0,
    FontName TEXT COLLATE NOCASE DEFAULT 'Arial' CHECK (length(FontName) <= 255),
    FontSize REAL DEFAULT 12,
    FontBold YESNO NOT NULL DEFAULT 0 CHECK (FontBold = 0 OR FontBold = -1 OR FontBold = 1),
    FontItalic YESNO NOT NULL DEFAULT 0 CHECK (FontItalic = 0 OR FontItalic = -1 OR FontItalic = 1),
    FontColor INTEGER DEFAULT 0,
    ReturnFontName TEXT COLLATE NOCASE DEFAULT 'Arial' CHECK (length(ReturnFontName) <= 255),
    ReturnFontSize REAL DEFAULT 12,
    ReturnFontBold YESNO NOT NULL DEFAULT 0 CHECK (ReturnFontBold = 0 OR ReturnFontBold = -1 OR ReturnFontBold = 1),
    ReturnFontItalic YESNO NOT NULL DEFAULT 0 CHECK (ReturnFontItalic = 0 OR ReturnFontItalic = -1 OR ReturnFontItalic = 1),
    ReturnFontColor INTEGER DEFAULT 0,
    ApplySettingsToGrid YESNO NOT NULL DEFAULT -1 CHECK (ApplySettingsToGrid = 0 OR ApplySettingsToGrid = -1 OR ApplySettingsToGrid = 1),
    ViewOneLine YESNO NOT NULL DEFAULT 0 CHECK (ViewOneLine = 0 OR ViewOneLine = -1 OR ViewOneLine = 1),
    LabelConfiguration INTEGER DEFAULT 98805,
    Separator TEXT COLLATE NOCASE DEFAULT 'and' CHECK (length(Separator) <= 255),
    ShowChildNamesAs TEXT COLLATE NOCASE DEFAULT 'Family' CHECK (length(ShowChildNamesAs) <= 255)
);

-- An event has one envelope of each name.
CREATE UNIQUE INDEX ux_EnvelopeSetup_PartyID_EnvelopeTypeID ON EnvelopeSetup (PartyID, EnvelopeTypeID);

-- One label set-up of an event or card list, inserted with PartyID and
-- LabelTypeID only. LabelID 1 is the shipped 30-up Letter address sheet.
CREATE TABLE LabelSetup (
    LabelSetupID INTEGER PRIMARY KEY,
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    LabelTypeID INTEGER NOT NULL,
    LabelID INTEGER DEFAULT 1,
    ContentJustification INTEGER DEFAULT 0,
    FontName TEXT COLLATE NOCASE DEFAULT 'Arial' CHECK (length(FontName) <= 255),
    FontSize REAL DEFAULT 10,
    FontBold YESNO NOT NULL DEFAULT 0 CHECK (FontBold = 0 OR FontBold = -1 OR FontBold = 1),
    FontItalic YESNO NOT NULL DEFAULT 0 CHECK (FontItalic = 0 OR FontItalic = -1 OR FontItalic = 1),
    FontColor INTEGER DEFAULT 0,
    ApplySettingsToGrid YESNO NOT NULL DEFAULT -1 CHECK (ApplySettingsToGrid = 0 OR ApplySettingsToGrid = -1 OR ApplySettingsToGrid = 1),
    ViewOneLine YESNO NOT NULL DEFAULT 0 CHECK (ViewOneLine = 0 OR ViewOneLine = -1 OR ViewOneLine = 1),
    LabelConfiguration INTEGER DEFAULT 98805,
    Separator TEXT COLLATE NOCASE DEFAULT 'and' CHECK (length(Separator) <= 255),
    ShowChildNamesAs TEXT COLLATE NOCASE DEFAULT 'Family' CHECK (length(ShowChildNamesAs) <= 255)
);

-- An event has one label set-up of each name.
CREATE UNIQUE INDEX ux_LabelSetup_PartyID_LabelTypeID ON LabelSetup (PartyID, LabelTypeID);

-- Makers of label and card sheets. Never renamed or deleted.
CREATE TABLE LabelManufacturers (
    ManufacturerID INTEGER PRIMARY KEY,
    Manufacturer TEXT COLLATE NOCASE CHECK (length(Manufacturer) <= 255)
);

-- Label and card sheets. TentCard -1: folded cards, offered for stationery
-- printed several to a sheet. A row that page setup starts with only its
-- maker is one full Letter page until the user types the sheet.
CREATE TABLE LabelDefinitions (
    LabelID INTEGER PRIMARY KEY,
    ManufacturerID INTEGER REFERENCES LabelManufacturers (ManufacturerID),
    PartNumber TEXT COLLATE NOCASE DEFAULT '' CHECK (length(PartNumber) <= 255),
    Description TEXT COLLATE NOCASE DEFAULT '' CHECK (length(Description) <= 255),
    TentCard YESNO NOT NULL DEFAULT 0 CHECK (TentCard = 0 OR TentCard = -1 OR TentCard = 1),
    LabelHeight REAL DEFAULT 15840,
    LabelWidth REAL DEFAULT 12240,
    NumberAcross INTEGER DEFAULT 1,
    NumberDown INTEGER DEFAULT 1,
    TopMargin REAL DEFAULT 0,
    LeftMargin REAL DEFAULT 0,
    HPitch REAL DEFAULT 12240,
    VPitch REAL DEFAULT 15840,
    Width REAL DEFAULT 12240,
    Height REAL DEFAULT 15840,
    Orientation INTEGER DEFAULT 1 CHECK (Orientation IN (1,2)),
    PrinterName TEXT COLLATE NOCASE DEFAULT '' CHECK (length(PrinterName) <= 255),
    PaperSize INTEGER DEFAULT 1,
    PaperBin INTEGER DEFAULT 0,
    UnitsOfMeasure INTEGER DEFAULT 0 CHECK (UnitsOfMeasure IN (0,1))
);

CREATE INDEX ix_LabelDefinitions_ManufacturerID ON LabelDefinitions (ManufacturerID);

-- Merged name rows of a set-up, one per household or per guest. GuestID is
-- the guest's id, or the ids of a household's members joined by ';'.
-- New rows are ticked to print; rebuilding keeps the frozen ones.
CREATE TABLE EnvelopeText (
    EnvelopeID INTEGER NOT NULL REFERENCES EnvelopeSetup (EnvelopeID) ON DELETE CASCADE,
    PartyGroupID INTEGER NOT NULL REFERENCES PartyDetails (PartyGroupID) ON DELETE CASCADE,
    GuestID TEXT COLLATE NOCASE CHECK (length(GuestID) <= 255),
    LookUp TEXT COLLATE NOCASE CHECK (length(LookUp) <= 255),
    Label TEXT,
    [Print] YESNO NOT NULL DEFAULT -1 CHECK ([Print] = 0 OR [Print] = -1 OR [Print] = 1),
    Freeze YESNO NOT NULL DEFAULT 0 CHECK (Freeze = 0 OR Freeze = -1 OR Freeze = 1),
    EnvelopeTextID INTEGER PRIMARY KEY
);

CREATE INDEX ix_EnvelopeText_EnvelopeID ON EnvelopeText (EnvelopeID);
CREATE INDEX ix_EnvelopeText_PartyGroupID ON EnvelopeText (PartyGroupID);

CREATE TABLE LabelText (
    LabelSetupID INTEGER NOT NULL REFERENCES LabelSetup (LabelSetupID) ON DELETE CASCADE,
    PartyGroupID INTEGER NOT NULL REFERENCES PartyDetails (PartyGroupID) ON DELETE CASCADE,
    GuestID TEXT COLLATE NOCASE CHECK (length(GuestID) <= 255),
    LookUp TEXT COLLATE NOCASE CHECK (length(LookUp) <= 255),
    Label TEXT,
    [Print] YESNO NOT NULL DEFAULT -1 CHECK ([Print] = 0 OR [Print] = -1 OR [Print] = 1),
    Freeze YESNO NOT NULL DEFAULT 0 CHECK (Freeze = 0 OR Freeze = -1 OR Freeze = 1),
    LabelTextID INTEGER PRIMARY KEY
);

CREATE INDEX ix_LabelText_LabelSetupID ON LabelText (LabelSetupID);
CREATE INDEX ix_LabelText_PartyGroupID ON LabelText (PartyGroupID);

-- Kinds of stationery. EventTypeID 0: offered with every event. The kinds
-- of the family-and-friends kind are the forms and letters, those of the
-- greeting-card kind the greeting cards.
CREATE TABLE StationeryTypes (
    StationeryTypeID INTEGER PRIMARY KEY,
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    EventTypeID INTEGER DEFAULT 0
);

-- Designs of a stationery kind; Document is RTF. A new event gets a copy of
-- the templates with Default -1 of its own kinds and of those with Default 0
-- of the every-event kinds. A new template is a Letter page, 1-inch margins.
CREATE TABLE StationeryTemplates (
    TemplateID INTEGER PRIMARY KEY,
    StationeryTypeID INTEGER REFERENCES StationeryTypes (StationeryTypeID),
    Style TEXT COLLATE NOCASE CHECK (length(Style) <= 100),
    [Default] YESNO NOT NULL DEFAULT 0 CHECK ([Default] = 0 OR [Default] = -1 OR [Default] = 1),
    Document TEXT,
    PrinterName TEXT COLLATE NOCASE DEFAULT '' CHECK (length(PrinterName) <= 255),
    PaperSize INTEGER DEFAULT 1,
    PaperBin INTEGER DEFAULT 0,
    Orientation INTEGER DEFAULT 1 CHECK (Orientation IN (1,2)),
    UnitsOfMeasure INTEGER DEFAULT 0 CHECK (UnitsOfMeasure IN (0,1)),
    Height REAL DEFAULT 15840,
    Width REAL DEFAULT 12240,
    TopMargin REAL DEFAULT 1440,
    BottomMargin REAL DEFAULT 1440,
    LeftMargin REAL DEFAULT 1440,
    RightMargin REAL DEFAULT 1440,
    MultiplePerPage YESNO NOT NULL DEFAULT 0 CHECK (MultiplePerPage = 0 OR MultiplePerPage = -1 OR MultiplePerPage = 1),
    LabelID INTEGER DEFAULT 0
);

CREATE INDEX ix_StationeryTemplates_StationeryTypeID ON StationeryTemplates (StationeryTypeID);

-- One stationery document of an event or card list. TemplateID 0: made from
-- no template. DocumentName is Null on the documents a new event copies from
-- the templates. LabelID is the sheet when MultiplePerPage is -1, else 0.
CREATE TABLE StationerySetup (
    StationeryID INTEGER PRIMARY KEY,
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    StationeryTypeID INTEGER,
    TemplateID INTEGER DEFAULT 0,
    DocumentName TEXT COLLATE NOCASE CHECK (length(DocumentName) <= 255),
    Document TEXT,
    PrinterName TEXT COLLATE NOCASE DEFAULT '' CHECK (length(PrinterName) <= 255),
    PaperSize INTEGER DEFAULT 1,
    PaperBin INTEGER DEFAULT 0,
    Orientation INTEGER DEFAULT 1 CHECK (Orientation IN (1,2)),
    UnitsOfMeasure INTEGER DEFAULT 0 CHECK (UnitsOfMeasure IN (0,1)),
    Height REAL DEFAULT 15840,
    Width REAL DEFAULT 12240,
    TopMargin REAL DEFAULT 1440,
    BottomMargin REAL DEFAULT 1440,
    LeftMargin REAL DEFAULT 1440,
    RightMargin REAL DEFAULT 1440,
    MultiplePerPage YESNO NOT NULL DEFAULT 0 CHECK (MultiplePerPage = 0 OR MultiplePerPage = -1 OR MultiplePerPage = 1),
    LabelID INTEGER DEFAULT 0,
    LabelConfiguration INTEGER DEFAULT 501,
    Separator TEXT COLLATE NOCASE DEFAULT 'and' CHECK (length(Separator) <= 255),
    ShowChildNamesAs TEXT COLLATE NOCASE DEFAULT 'Family' CHECK (length(ShowChildNamesAs) <= 255)
);

-- Document names are unique within an event; unnamed copies never collide.
CREATE UNIQUE INDEX ux_StationerySetup_PartyID_DocumentName ON StationerySetup (PartyID, DocumentName);

-- Merged name rows of a stationery document, as for envelopes.
CREATE TABLE StationeryText (
    StationeryID INTEGER NOT NULL REFERENCES StationerySetup (StationeryID) ON DELETE CASCADE,
    PartyGroupID INTEGER NOT NULL REFERENCES PartyDetails (PartyGroupID) ON DELETE CASCADE,
    GuestID TEXT COLLATE NOCASE CHECK (length(GuestID) <= 255),
    LookUp TEXT COLLATE NOCASE CHECK (length(LookUp) <= 255),
    Label TEXT,
    [Print] YESNO NOT NULL DEFAULT -1 CHECK ([Print] = 0 OR [Print] = -1 OR [Print] = 1),
    Freeze YESNO NOT NULL DEFAULT 0 CHECK (Freeze = 0 OR Freeze = -1 OR Freeze = 1),
    StationeryTextID INTEGER PRIMARY KEY
);

CREATE INDEX ix_StationeryText_StationeryID ON StationeryText (StationeryID);
CREATE INDEX ix_StationeryText_PartyGroupID ON StationeryText (PartyGroupID);

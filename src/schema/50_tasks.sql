-- Tasks, the shipped check lists they are made from, the report catalogue,
-- and the guest attendance query of the reports.

-- The user's tasks. PartyID 0: a task of no event (a Null written stores 0,
-- so NOT IN (SELECT PartyID ...) stays sound). The generator writes
-- EventTypeID and SortOrder; other rows leave them Null.
CREATE TABLE TaskList (
    TaskID INTEGER PRIMARY KEY,
    PartyID INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,
    EventTypeID INTEGER,
    TaskSubject TEXT COLLATE NOCASE CHECK (length(TaskSubject) <= 255),
    Task TEXT COLLATE NOCASE CHECK (length(Task) <= 255),
    DueDate DATETIME CHECK (DueDate IS NULL OR datetime(DueDate, '+0 days') IS DueDate),
    TimeDue DATETIME CHECK (TimeDue IS NULL OR datetime(TimeDue, '+0 days') IS TimeDue),
    SortOrder INTEGER,
    Done YESNO NOT NULL DEFAULT 0 CHECK (Done = 0 OR Done = -1 OR Done = 1),
    AssignedTo TEXT COLLATE NOCASE NOT NULL ON CONFLICT REPLACE DEFAULT '' CHECK (length(AssignedTo) <= 255)
);

-- An event's tasks go by PartyID; the home page and the calendar go by date.
CREATE INDEX ix_TaskList_PartyID ON TaskList (PartyID);

CREATE INDEX ix_TaskList_DueDate ON TaskList (DueDate);

-- Check lists offered per event kind.
CREATE TABLE DefCheckLists (
    ListID INTEGER PRIMARY KEY,
    EventTypeID INTEGER REFERENCES EventTypes (EventTypeID),
    Subject TEXT COLLATE NOCASE CHECK (length(Subject) <= 255),
    AddPartyDate YESNO NOT NULL DEFAULT 0 CHECK (AddPartyDate = 0 OR AddPartyDate = -1 OR AddPartyDate = 1)
);

CREATE INDEX ix_DefCheckLists_EventTypeID_Subject ON DefCheckLists (EventTypeID, Subject);

-- Items of a check list, due Month months + Week weeks + Day days from the
-- event date (negative before it).
CREATE TABLE DefEventTypeTasks (
    ListID INTEGER NOT NULL REFERENCES DefCheckLists (ListID),
    Item TEXT COLLATE NOCASE CHECK (length(Item) <= 255),
    Month INTEGER NOT NULL DEFAULT 0,
    Week INTEGER NOT NULL DEFAULT 0,
    Day INTEGER NOT NULL DEFAULT 0,
    SortOrder INTEGER NOT NULL DEFAULT 0,
    DefEventTypeTaskID INTEGER PRIMARY KEY
);

CREATE INDEX ix_DefEventTypeTasks_ListID_Month_Week_Day_SortOrder ON DefEventTypeTasks (ListID, Month, Week, Day, SortOrder);

-- Report catalogue: groups, reports, their criteria and sort choices.
CREATE TABLE ReportCategories (
    ReportCategoryID INTEGER PRIMARY KEY,
    ReportCategory TEXT COLLATE NOCASE CHECK (length(ReportCategory) <= 255),
    SortOrder INTEGER
);

CREATE TABLE ReportForms (
    FormID INTEGER PRIMARY KEY,
    ReportCategoryID INTEGER REFERENCES ReportCategories (ReportCategoryID),
    FormName TEXT COLLATE NOCASE CHECK (length(FormName) <= 255),
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255)
);

CREATE INDEX ix_ReportForms_ReportCategoryID_FormName ON ReportForms (ReportCategoryID, FormName);

-- One row per criterion box. DataType: 3, 7, 10, 11 or 131.
CREATE TABLE ReportParams (
    FormID INTEGER NOT NULL REFERENCES ReportForms (FormID),
    SortOrder INTEGER,
    LabelName TEXT COLLATE NOCASE CHECK (length(LabelName) <= 255),
    ReportFieldName TEXT COLLATE NOCASE CHECK (length(ReportFieldName) <= 255),
    DataType INTEGER,
    ValueSQL TEXT,
    UsePrevValue INTEGER DEFAULT 0,
    AddWildCard YESNO NOT NULL DEFAULT 0 CHECK (AddWildCard = 0 OR AddWildCard = -1 OR AddWildCard = 1),
    ReportParamID INTEGER PRIMARY KEY
);

CREATE INDEX ix_ReportParams_FormID_SortOrder ON ReportParams (FormID, SortOrder);

-- DefaultOrder: the sort box (0, 1 or 2) this choice is preselected in; any other value, none.
CREATE TABLE ReportSort (
    FormID INTEGER NOT NULL REFERENCES ReportForms (FormID),
    SortName TEXT COLLATE NOCASE CHECK (length(SortName) <= 255),
    SortField TEXT COLLATE NOCASE CHECK (length(SortField) <= 255),
    DefaultOrder INTEGER DEFAULT -1,
    ReportSortID INTEGER PRIMARY KEY
);

CREATE INDEX ix_ReportSort_FormID ON ReportSort (FormID);

-- One row per person and event the person attends: the person is marked
-- attending and the household has answered. Name is last name (and suffix),
-- a comma, then first name. The key columns are there for report criteria.
CREATE VIEW GuestPartyAttendance AS
SELECT
    GroupIDs.Category AS Category,
    CASE
        WHEN trim(GuestNames.GFName) = '' THEN trim(trim(GuestNames.GLName) || ' ' || trim(GuestNames.GSuffix))
        WHEN trim(trim(GuestNames.GLName) || ' ' || trim(GuestNames.GSuffix)) = '' THEN trim(GuestNames.GFName)
        ELSE trim(trim(GuestNames.GLName) || ' ' || trim(GuestNames.GSuffix)) || ', ' || trim(GuestNames.GFName)
    END AS Name,
    Parties.PartyName AS PartyName,
    Invitees.Attending AS Attending,
    Parties.PartyID AS PartyID,
    Parties.EventTypeID AS EventTypeID,
    Parties.Date AS Date,
    GroupIDs.GroupID AS GroupID,
    GuestNames.GuestID AS GuestID
FROM Invitees
    INNER JOIN Parties ON Parties.PartyID = Invitees.PartyID
    INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID
    INNER JOIN GroupIDs ON GroupIDs.GroupID = GuestNames.GroupID
    INNER JOIN PartyDetails ON PartyDetails.PartyID = Invitees.PartyID
        AND PartyDetails.GroupID = GuestNames.GroupID
WHERE Invitees.Attending = -1
    AND PartyDetails.RSVPd = -1;

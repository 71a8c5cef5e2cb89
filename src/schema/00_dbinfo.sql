-- The one settings row of a database: its kind and version, the household label settings and the
-- home page's reminder windows (units: 1 day, 2 month, 4 year).
CREATE TABLE DBInfo (
    DatabaseVersion        TEXT COLLATE NOCASE CHECK (length(DatabaseVersion) <= 255),
    DatabaseName           TEXT COLLATE NOCASE CHECK (length(DatabaseName) <= 255),
    LabelConfig            INTEGER NOT NULL DEFAULT 98804,
    Separator              TEXT COLLATE NOCASE NOT NULL DEFAULT 'and' CHECK (length(Separator) <= 255),
    ShowChildNamesAs       TEXT COLLATE NOCASE NOT NULL DEFAULT 'Family' CHECK (length(ShowChildNamesAs) <= 255),
    AnnivUpcomingNumber    INTEGER NOT NULL DEFAULT 1,
    AnnivUpcomingInterval  INTEGER NOT NULL DEFAULT 2,
    AnnivPastNumber        INTEGER NOT NULL DEFAULT 7,
    AnnivPastInterval      INTEGER NOT NULL DEFAULT 1,
    BDaysUpcomingNumber    INTEGER NOT NULL DEFAULT 1,
    BDaysUpcomingInterval  INTEGER NOT NULL DEFAULT 2,
    BDaysPastNumber        INTEGER NOT NULL DEFAULT 7,
    BDaysPastInterval      INTEGER NOT NULL DEFAULT 1,
    GCardUpcomingNumber    INTEGER NOT NULL DEFAULT 2,
    GCardUpcomingInterval  INTEGER NOT NULL DEFAULT 2,
    GCardPastNumber        INTEGER NOT NULL DEFAULT 1,
    GCardPastInterval      INTEGER NOT NULL DEFAULT 2,
    TasksUpcomingNumber    INTEGER NOT NULL DEFAULT 30,
    TasksUpcomingInterval  INTEGER NOT NULL DEFAULT 1,
    TasksPastNumber        INTEGER NOT NULL DEFAULT 7,
    TasksPastInterval      INTEGER NOT NULL DEFAULT 1,
    TasksFilter            INTEGER NOT NULL DEFAULT 4,
    DBInfoID               INTEGER PRIMARY KEY CHECK (DBInfoID = 1)
);

INSERT INTO DBInfo (DatabaseVersion, DatabaseName) VALUES ('4.0.0', 'Nimbrel');

-- Business contacts, and the budget of each event: expense categories, their
-- worksheets (budget, actual costs, vendor quotes) and the worksheet items.

-- Business contacts. The two pseudo-businesses flagged IsBudget and IsActual
-- own the budget and actual-costs worksheets.
CREATE TABLE Businesses (
    BusinessID INTEGER PRIMARY KEY,
    BusinessName TEXT COLLATE NOCASE CHECK (length(BusinessName) <= 100),
    IsVisible YESNO NOT NULL DEFAULT 0 CHECK (IsVisible = 0 OR IsVisible = -1 OR IsVisible = 1),
    IsBudget YESNO NOT NULL DEFAULT 0 CHECK (IsBudget = 0 OR IsBudget = -1 OR IsBudget = 1),
    IsActual YESNO NOT NULL DEFAULT 0 CHECK (IsActual = 0 OR IsActual = -1 OR IsActual = 1),
    BusinessPhone TEXT COLLATE NOCASE CHECK (length(BusinessPhone) <= 14),
    Fax TEXT COLLATE NOCASE CHECK (length(Fax) <= 14),
    Address TEXT COLLATE NOCASE CHECK (length(Address) <= 255),
    City TEXT COLLATE NOCASE CHECK (length(City) <= 255),
    State TEXT COLLATE NOCASE CHECK (length(State) <= 255),
    PostalCode TEXT COLLATE NOCASE CHECK (length(PostalCode) <= 10),
    Country TEXT COLLATE NOCASE CHECK (length(Country) <= 50),
    WWW TEXT COLLATE NOCASE CHECK (length(WWW) <= 100),
    Notes TEXT
);

CREATE UNIQUE INDEX ux_Businesses_BusinessName ON Businesses (BusinessName);

-- People at a business.
CREATE TABLE BusinessContacts (
    ContactID INTEGER PRIMARY KEY,
    BusinessID INTEGER NOT NULL REFERENCES Businesses (BusinessID) ON DELETE CASCADE,
    ContactName TEXT COLLATE NOCASE CHECK (length(ContactName) <= 255),
    JobTitle TEXT COLLATE NOCASE CHECK (length(JobTitle) <= 255),
    EMail TEXT COLLATE NOCASE CHECK (length(EMail) <= 255),
    Phone TEXT COLLATE NOCASE CHECK (length(Phone) <= 255),
    Mobile TEXT COLLATE NOCASE CHECK (length(Mobile) <= 255),
    Fax TEXT COLLATE NOCASE CHECK (length(Fax) <= 255),
    Pager TEXT COLLATE NOCASE CHECK (length(Pager) <= 255)
);

CREATE UNIQUE INDEX ux_BusinessContacts_BusinessID_ContactName ON BusinessContacts (BusinessID, ContactName);

-- Dated notes about a business.
CREATE TABLE BusinessJournal (
    EntryID INTEGER PRIMARY KEY,
    BusinessID INTEGER NOT NULL REFERENCES Businesses (BusinessID) ON DELETE CASCADE,
    EntryDate DATETIME CHECK (EntryDate IS NULL OR datetime(EntryDate, '+0 days') IS EntryDate),
    Subject TEXT COLLATE NOCASE CHECK (length(Subject) <= 255),
    Entry TEXT
);

CREATE INDEX ix_BusinessJournal_BusinessID_EntryDate ON BusinessJournal (BusinessID, EntryDate);

-- The user's own categories of businesses.
CREATE TABLE BusinessCategories (
    BusinessCategoryID INTEGER PRIMARY KEY,
    BusinessCategoryName TEXT COLLATE NOCASE CHECK (length(BusinessCategoryName) <= 255)
);

-- Category names are unique: a second add finds the one waiting for its name.
CREATE UNIQUE INDEX ux_BusinessCategories_BusinessCategoryName ON BusinessCategories (BusinessCategoryName);

CREATE TABLE CategoriesToBusinesses (
    BusinessID INTEGER NOT NULL REFERENCES Businesses (BusinessID) ON DELETE CASCADE,
    BusinessCategoryID INTEGER NOT NULL REFERENCES BusinessCategories (BusinessCategoryID) ON DELETE CASCADE,
    PRIMARY KEY (BusinessID, BusinessCategoryID)
);

CREATE INDEX ix_CategoriesToBusinesses_BusinessCategoryID ON CategoriesToBusinesses (BusinessCategoryID);

-- Budget lines of an event. Budget, Actual and PaymentsMade are kept by the
-- roll-up from the worksheets.
CREATE TABLE ExpenseCategories (
    CategoryID INTEGER PRIMARY KEY,
    PartyID INTEGER NOT NULL REFERENCES Parties (PartyID) ON DELETE CASCADE,
    Category TEXT COLLATE NOCASE CHECK (length(Category) <= 255),
    VendorRequired YESNO NOT NULL DEFAULT 0 CHECK (VendorRequired = 0 OR VendorRequired = -1 OR VendorRequired = 1),
    PercentBgt REAL DEFAULT 0,
    Budget CURRENCY DEFAULT 0 CHECK (typeof(Budget) IN ('integer','null')),
    Actual CURRENCY DEFAULT 0 CHECK (typeof(Actual) IN ('integer','null')),
    PaymentsMade CURRENCY DEFAULT 0 CHECK (typeof(PaymentsMade) IN ('integer','null'))
);

CREATE INDEX ix_ExpenseCategories_PartyID_Category ON ExpenseCategories (PartyID, Category);

-- Worksheets of a category. WorksheetType: 0 budget, 1 actual costs,
-- 2 a vendor's quote. Selected -1 on the chosen quote and on the actual costs.
CREATE TABLE BusinessPartyAssignments (
    BusinessAssignmentID INTEGER PRIMARY KEY,
    CategoryID INTEGER NOT NULL REFERENCES ExpenseCategories (CategoryID) ON DELETE CASCADE,
    BusinessID INTEGER NOT NULL REFERENCES Businesses (BusinessID) ON DELETE CASCADE,
    WorksheetType INTEGER DEFAULT 0,
    Selected YESNO NOT NULL DEFAULT 0 CHECK (Selected = 0 OR Selected = -1 OR Selected = 1),
    Tax REAL DEFAULT 0,
    Tip REAL DEFAULT 0,
    DeliveryDate DATETIME CHECK (DeliveryDate IS NULL OR datetime(DeliveryDate, '+0 days') IS DeliveryDate),
    DeliveryTime DATETIME CHECK (DeliveryTime IS NULL OR datetime(DeliveryTime, '+0 days') IS DeliveryTime),
    DeliveryAddress TEXT COLLATE NOCASE CHECK (length(DeliveryAddress) <= 255),
    CancellationPolicy TEXT,
    Notes TEXT,
    Deposit CURRENCY DEFAULT 0 CHECK (typeof(Deposit) IN ('integer','null')),
    DepositDue DATETIME CHECK (DepositDue IS NULL OR datetime(DepositDue, '+0 days') IS DepositDue),
    DepositPaid YESNO NOT NULL DEFAULT 0 CHECK (DepositPaid = 0 OR DepositPaid = -1 OR DepositPaid = 1),
    Pay1 CURRENCY DEFAULT 0 CHECK (typeof(Pay1) IN ('integer','null')),
    Pay1Due DATETIME CHECK (Pay1Due IS NULL OR datetime(Pay1Due, '+0 days') IS Pay1Due),
    Pay1Paid YESNO NOT NULL DEFAULT 0 CHECK (Pay1Paid = 0 OR Pay1Paid = -1 OR Pay1Paid = 1),
    Pay2 CURRENCY DEFAULT 0 CHECK (typeof(Pay2) IN ('integer','null')),
    Pay2Due DATETIME CHECK (Pay2Due IS NULL OR datetime(Pay2Due, '+0 days') IS Pay2Due),
    Pay2Paid YESNO NOT NULL DEFAULT 0 CHECK (Pay2Paid = 0 OR Pay2Paid = -1 OR Pay2Paid = 1),
    Balance CURRENCY DEFAULT 0 CHECK (typeof(Balance) IN ('integer','null')),
    BalanceDue DATETIME CHECK (BalanceDue IS NULL OR datetime(BalanceDue, '+0 days') IS BalanceDue),
    BalancePaid YESNO NOT NULL DEFAULT 0 CHECK (BalancePaid = 0 OR BalancePaid = -1 OR BalancePaid = 1)
);

-- The roll-up and the vendor screens pick worksheets by category and type.
CREATE INDEX ix_BusinessPartyAssignments_CategoryID_WorksheetType_Selected ON BusinessPartyAssignments (CategoryID, WorksheetType, Selected);

CREATE INDEX ix_BusinessPartyAssignments_BusinessID ON BusinessPartyAssignments (BusinessID);

-- Lines of a worksheet; an item name occurs once per worksheet.
CREATE TABLE ExpenseItems (
    BusinessAssignmentID INTEGER NOT NULL REFERENCES BusinessPartyAssignments (BusinessAssignmentID) ON DELETE CASCADE,
    Item TEXT COLLATE NOCASE NOT NULL CHECK (length(Item) <= 75),
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    Price CURRENCY DEFAULT 0 CHECK (typeof(Price) IN ('integer','null')),
    Qty INTEGER DEFAULT 0,
    Tax YESNO NOT NULL DEFAULT 0 CHECK (Tax = 0 OR Tax = -1 OR Tax = 1),
    Tip YESNO NOT NULL DEFAULT 0 CHECK (Tip = 0 OR Tip = -1 OR Tip = 1),
    PaidBy TEXT COLLATE NOCASE CHECK (length(PaidBy) <= 255),
    Purchased YESNO NOT NULL DEFAULT 0 CHECK (Purchased = 0 OR Purchased = -1 OR Purchased = 1),
    PRIMARY KEY (BusinessAssignmentID, Item)
);

-- Shipped default categories per event kind, copied into a new event.
CREATE TABLE DefExpenseCategories (
    ExpenseTypeID INTEGER PRIMARY KEY,
    EventTypeID INTEGER REFERENCES EventTypes (EventTypeID),
    ExpenseType TEXT COLLATE NOCASE CHECK (length(ExpenseType) <= 255),
    VendorRequired YESNO NOT NULL DEFAULT 0 CHECK (VendorRequired = 0 OR VendorRequired = -1 OR VendorRequired = 1),
    PercentBgt REAL DEFAULT 0
);

-- A new event must not get two categories of one name.
CREATE UNIQUE INDEX ux_DefExpenseCategories_EventTypeID_ExpenseType ON DefExpenseCategories (EventTypeID, ExpenseType);

-- Shipped default items of a default category.
CREATE TABLE DefExpenseItems (
    ExpenseTypeID INTEGER NOT NULL REFERENCES DefExpenseCategories (ExpenseTypeID),
    Item TEXT COLLATE NOCASE NOT NULL CHECK (length(Item) <= 75),
    Description TEXT COLLATE NOCASE CHECK (length(Description) <= 255),
    Qty INTEGER DEFAULT 0,
    Tax YESNO NOT NULL DEFAULT 0 CHECK (Tax = 0 OR Tax = -1 OR Tax = 1),
    Tip YESNO NOT NULL DEFAULT 0 CHECK (Tip = 0 OR Tip = -1 OR Tip = 1),
    PaidBy TEXT COLLATE NOCASE CHECK (length(PaidBy) <= 255),
    DefExpenseItemID INTEGER PRIMARY KEY
);

-- Items are copied onto worksheets, whose item names are unique.
CREATE UNIQUE INDEX ux_DefExpenseItems_ExpenseTypeID_Item ON DefExpenseItems (ExpenseTypeID, Item);

-- Master budget summary: one row per expense category. ABudget is the
-- category's PercentBgt share of the event's whole budget (the sum of its
-- categories' budgets). Money in ten-thousandths.
CREATE VIEW spCategories AS
SELECT
    ExpenseCategories.PartyID AS EventID,
    ExpenseCategories.Category AS Category,
    CAST(ROUND(
        IFNULL((SELECT SUM(Whole.Budget) FROM ExpenseCategories AS Whole
                WHERE Whole.PartyID = ExpenseCategories.PartyID), 0)
        * IFNULL(ExpenseCategories.PercentBgt, 0) / 100.0
    ) AS INTEGER) AS ABudget,
    ExpenseCategories.Budget AS Budget,
    ExpenseCategories.Actual AS Actual,
    ExpenseCategories.PaymentsMade AS PaymentsMade,
    ExpenseCategories.Actual - ExpenseCategories.PaymentsMade AS BalanceDue,
    ExpenseCategories.Actual - ExpenseCategories.Budget AS OverUnder
FROM ExpenseCategories
ORDER BY ExpenseCategories.PartyID, ExpenseCategories.Category;

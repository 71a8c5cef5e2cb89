-- Shipped report catalogue: groups, reports, their criteria and sort choices.
--
-- ReportFieldName is the left side of a condition with its operator; the screen adds the value.
-- It holds "ID" exactly on the key criteria (DataType 3), so bare Category stands for GroupIDs.Category.
-- DataType: 3 key, 7 date, 10 text, 11 yes/no, 131 number.
-- "Party Name:" is filled by the screen's own party list; its ValueSQL is the fallback.
-- A dependent list (UsePrevValue n) gets the conditions of the n criteria before it appended,
-- so its ValueSQL ends with its FROM or WHERE clause and joins the tables those conditions name.
-- The screen upper-cases ValueSQL before running it; the yes/no lists build "Yes" and "No" with lower().
-- DefaultOrder: the sort box (0, 1 or 2) a choice starts in; -1 none.

INSERT INTO ReportCategories (ReportCategoryID, ReportCategory, SortOrder) VALUES
    (1, 'Guests', 1),
    (2, 'RSVPs and Seating', 2),
    (3, 'Travel and Lodging', 3),
    (4, 'Party', 4),
    (5, 'Finances and Vendors', 5),
    (6, 'Businesses', 6),
    (7, 'Tasks', 7),
    (8, 'Gifts', 8);

INSERT INTO ReportForms (FormID, ReportCategoryID, FormName, Description) VALUES
    (1, 1, 'Family And Friends', 'A directory of your family and friends by family name, with each household''s address, home phone and category and every person''s phone numbers and e-mail addresses.'),
    (2, 1, 'Guest List - with notes', 'The households invited to a party with their formal and casual names, number of guests, home phone, e-mail addresses, category and your notes on each household.'),
    (3, 1, 'Guest List - without notes', 'The households invited to a party with their formal and casual names, number of guests, home phone, e-mail addresses and category, without your notes.'),
    (4, 1, 'Guests with Roles', 'The guests who have a role or honour at your parties, grouped by role, with their addresses, home phone and contact numbers.'),
    (5, 1, 'Guest Party Attendance', 'A grid of your guests against the parties they are attending, with the number of parties each guest attends.'),
    (6, 2, 'RSVPs - One-line', 'One line per household invited to a party with its guests, whether it has answered, how many are coming and its RSVP note, under the party''s invitation and answer counts.'),
    (7, 2, 'RSVPs - Detailed', 'Each household invited to a party with its answer and RSVP note and every invited guest ticked when attending, under the party''s invitation and answer counts.'),
    (8, 2, 'Table Assignments By Guest', 'The attending guests of a party in alphabetical order with their table, seat and menu selection.'),
    (9, 2, 'Table Assignments By Table', 'The seating plan of a party table by table, with each guest''s seat and menu selection, the guests not yet seated and the empty tables.'),
    (10, 2, 'Guest Menu Selections', 'The menu item each attending guest of a party has chosen, with the number of guests who chose each item.'),
    (11, 3, 'Guest Arrival Information', 'When and how each household arrives for a party: date, time, place, carrier and flight or train number, and whether it needs to be picked up.'),
    (12, 3, 'Guest Departure Information', 'When and how each household leaves after a party: date, time, place, carrier and flight or train number, and whether it needs a ride.'),
    (13, 3, 'Guest Hotel Information', 'The households staying at a hotel for a party, grouped by hotel, with their check-in and check-out dates and rooms.'),
    (14, 3, 'Guest Travel Summary', 'The arrival, hotel stay and departure of each attending household that travels to a party, side by side.'),
    (15, 4, 'Party Statistics', 'A party at a glance: invitations sent and answered, invited and attending adults and children, guests by category and meal choices.'),
    (16, 4, 'Party Time Line', 'The running order of a party with the time of each event, its song and who sings or plays it.'),
    (17, 5, 'Master Budget Summary', 'The budget, actual cost, payments made and balance due of each expense category of a party, with totals.'),
    (18, 5, 'Party Finances - Budget Summary', 'The budget and the actual cost of each expense category of a party and how far each is over or under budget.'),
    (19, 5, 'Party Finances - Budget Worksheets', 'The items of a party''s budget worksheets category by category, with tax, tip and totals.'),
    (20, 5, 'Party Finances - Actual Worksheets', 'What a party costs: the actual costs of the categories without vendors and the chosen vendors'' worksheets of the others.'),
    (21, 5, 'Party Vendors - Estimates', 'Each vendor''s quote for a party with the vendor''s address and contacts, delivery details, payment schedule and priced items.'),
    (22, 5, 'Party Vendors - Contact Information', 'The address, phone numbers, contacts, delivery details and payment schedule of the vendors of your parties.'),
    (23, 5, 'Party Vendors - Payment Schedule', 'The deposits and payments owed to your chosen vendors in order of due date, with their grand total.'),
    (24, 5, 'Party Vendors - Quote Comparison', 'The quotes for one expense category side by side, item by item, beside your budget and actual costs.'),
    (25, 6, 'Businesses by Business Name', 'Your business contacts in alphabetical order with address, phone, fax, web site and each contact person''s numbers.'),
    (26, 6, 'Businesses by Business Category', 'Your business contacts grouped by business category with address, phone, fax, web site and each contact person''s numbers.'),
    (27, 7, 'Tasks - Tabular', 'Your tasks in order of due date with their check list, due time and who they are assigned to.'),
    (28, 8, 'Gifts by Party', 'The gift each household gave at a party, when it arrived and was thanked for, with the total of monetary gifts.');

-- Family And Friends
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (1, 1, 'Category:', 'Category =', 10, 'SELECT DISTINCT Category FROM GroupIDs', 0, -1),
    (1, 2, 'Out of Town:', 'OutOfTown =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1);

-- Guest lists. Their count queries drop "Parties." and join GroupIDs, GuestNames and Invitees only.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (2, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (2, 2, 'Category:', 'Category =', 10, 'SELECT DISTINCT GroupIDs.Category FROM (Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID) INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID', 1, -1),
    (2, 3, 'Out of Town:', 'OutOfTown =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (3, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (3, 2, 'Category:', 'Category =', 10, 'SELECT DISTINCT GroupIDs.Category FROM (Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID) INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID', 1, -1),
    (3, 3, 'Out of Town:', 'OutOfTown =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1);

INSERT INTO ReportSort (FormID, SortName, SortField, DefaultOrder) VALUES
    (2, 'Last Name', 'GuestNames.GLName', 0),
    (2, 'First Name', 'GuestNames.GFName', 1),
    (2, 'Category', 'GroupIDs.Category', -1),
    (2, 'City', 'GroupIDs.City', -1),
    (3, 'Last Name', 'GuestNames.GLName', 0),
    (3, 'First Name', 'GuestNames.GFName', 1),
    (3, 'Category', 'GroupIDs.Category', -1),
    (3, 'City', 'GroupIDs.City', -1);

-- Guests with Roles: no Parties in its statement, so the party is the invitation's.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (4, 1, 'Party Name:', 'Invitees.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (4, 2, 'Role:', 'EventTypeRoles.RoleName =', 10, 'SELECT DISTINCT EventTypeRoles.RoleName FROM EventTypeRoles INNER JOIN Invitees ON Invitees.RoleID = EventTypeRoles.RoleID', 1, -1),
    (4, 3, 'Attending:', 'Invitees.Attending =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1);

-- Guest Party Attendance reads the GuestPartyAttendance query alone.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (5, 1, 'Category:', 'GuestPartyAttendance.Category =', 10, 'SELECT DISTINCT Category FROM GuestPartyAttendance', 0, -1),
    (5, 2, 'Party Date From:', 'GuestPartyAttendance.Date >=', 7, NULL, 0, 0),
    (5, 3, 'Party Date To:', 'GuestPartyAttendance.Date <=', 7, NULL, 0, 0);

-- RSVP reports need a filter and take their counts' category from its last condition.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (6, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (6, 2, 'RSVP Received:', 'PartyDetails.RSVPd =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (6, 3, 'Category:', 'Category =', 10, 'SELECT DISTINCT GroupIDs.Category FROM (Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID) INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID', 2, -1),
    (7, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (7, 2, 'RSVP Received:', 'PartyDetails.RSVPd =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (7, 3, 'Category:', 'Category =', 10, 'SELECT DISTINCT GroupIDs.Category FROM (Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID) INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID', 2, -1);

-- Its rows are distinct, so it sorts by selected columns only.
INSERT INTO ReportSort (FormID, SortName, SortField, DefaultOrder) VALUES
    (7, 'Last Name', 'Name', 0),
    (7, 'Category', 'GroupIDs.Category', -1),
    (7, 'RSVP Received', 'PartyDetails.RSVPd', -1);

-- Seating and menus need a party.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (8, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (9, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (10, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (10, 2, 'Menu Item:', 'Menu.MenuItem =', 10, 'SELECT DISTINCT Menu.MenuItem FROM Parties INNER JOIN Menu ON Menu.PartyID = Parties.PartyID', 1, -1);

-- Arrivals, departures and hotels: sorted by party first, so each party prints under one heading.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (11, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (11, 2, 'Arrival Date From:', 'PartyDetails.ADate >=', 7, NULL, 0, 0),
    (11, 3, 'Arrival Date To:', 'PartyDetails.ADate <=', 7, NULL, 0, 0),
    (11, 4, 'Pickup Needed:', 'PartyDetails.Pickup =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (12, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (12, 2, 'Departure Date From:', 'PartyDetails.DDate >=', 7, NULL, 0, 0),
    (12, 3, 'Departure Date To:', 'PartyDetails.DDate <=', 7, NULL, 0, 0),
    (12, 4, 'Drop-off Needed:', 'PartyDetails.DropOff =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (13, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (13, 2, 'Hotel:', 'PartyDetails.Hotel =', 10, 'SELECT DISTINCT PartyDetails.Hotel FROM Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID', 1, -1);

INSERT INTO ReportSort (FormID, SortName, SortField, DefaultOrder) VALUES
    (11, 'Party Name', 'Parties.PartyName', 0),
    (11, 'Arrival Date', 'PartyDetails.ADate', 1),
    (11, 'Arrival Time', 'PartyDetails.ATime', 2),
    (11, 'Carrier', 'PartyDetails.ACarrier', -1),
    (11, 'Last Name', 'GuestNames.GLName', -1),
    (12, 'Party Name', 'Parties.PartyName', 0),
    (12, 'Departure Date', 'PartyDetails.DDate', 1),
    (12, 'Departure Time', 'PartyDetails.DTime', 2),
    (12, 'Carrier', 'PartyDetails.DCarrier', -1),
    (12, 'Last Name', 'GuestNames.GLName', -1),
    (13, 'Party Name', 'Parties.PartyName', 0),
    (13, 'Hotel', 'PartyDetails.Hotel', 1),
    (13, 'Last Name', 'GuestNames.GLName', 2),
    (13, 'Check-In Date', 'PartyDetails.CheckInDate', -1);

-- Guest Travel Summary needs a filter.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (14, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (14, 2, 'Category:', 'Category =', 10, 'SELECT DISTINCT GroupIDs.Category FROM (Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID) INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID', 1, -1);

-- One party at a time: statistics would take in every Parties row, card occasions included,
-- and the time lines of several parties would interleave.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (15, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (16, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0);

-- Budget reports. The budget summary filters its work table BUDGET_REPORT; the worksheet
-- reports read their tax and tip rates from ExpenseCategories and the worksheets alone.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (17, 1, 'Party Name:', 'spCategories.EventID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (18, 1, 'Party Name:', 'BUDGET_REPORT.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (19, 1, 'Party Name:', 'ExpenseCategories.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (19, 2, 'Expense Category:', 'ExpenseCategories.Category =', 10, 'SELECT DISTINCT ExpenseCategories.Category FROM ExpenseCategories', 1, -1),
    (20, 1, 'Party Name:', 'ExpenseCategories.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (20, 2, 'Expense Category:', 'ExpenseCategories.Category =', 10, 'SELECT DISTINCT ExpenseCategories.Category FROM ExpenseCategories', 1, -1);

-- Vendor worksheets; the vendor lists leave out the budget and actual pseudo-businesses.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (21, 1, 'Party Name:', 'ExpenseCategories.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (21, 2, 'Expense Category:', 'ExpenseCategories.Category =', 10, 'SELECT DISTINCT ExpenseCategories.Category FROM ExpenseCategories INNER JOIN BusinessPartyAssignments ON BusinessPartyAssignments.CategoryID = ExpenseCategories.CategoryID WHERE BusinessPartyAssignments.WorksheetType = 2', 1, -1),
    (21, 3, 'Vendor:', 'Businesses.BusinessID =', 3, 'SELECT DISTINCT Businesses.BusinessID, Businesses.BusinessName FROM (Businesses INNER JOIN BusinessPartyAssignments ON BusinessPartyAssignments.BusinessID = Businesses.BusinessID) INNER JOIN ExpenseCategories ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID WHERE Businesses.IsBudget = 0 AND Businesses.IsActual = 0', 2, -1),
    (21, 4, 'Chosen Vendor:', 'BusinessPartyAssignments.Selected =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (22, 1, 'Party Name:', 'ExpenseCategories.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (22, 2, 'Expense Category:', 'ExpenseCategories.Category =', 10, 'SELECT DISTINCT ExpenseCategories.Category FROM ExpenseCategories INNER JOIN BusinessPartyAssignments ON BusinessPartyAssignments.CategoryID = ExpenseCategories.CategoryID WHERE BusinessPartyAssignments.WorksheetType = 2', 1, -1),
    (22, 3, 'Vendor:', 'Businesses.BusinessID =', 3, 'SELECT DISTINCT Businesses.BusinessID, Businesses.BusinessName FROM (Businesses INNER JOIN BusinessPartyAssignments ON BusinessPartyAssignments.BusinessID = Businesses.BusinessID) INNER JOIN ExpenseCategories ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID WHERE Businesses.IsBudget = 0 AND Businesses.IsActual = 0', 2, -1),
    (22, 4, 'Chosen Vendor:', 'BusinessPartyAssignments.Selected =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1);

-- Payment schedule: the report turns the words Paid, From and To into each instalment's own
-- columns, wherever they stand in the filter, so no other text of these rows may hold them.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (23, 1, 'Party Name:', 'ExpenseCategories.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (23, 2, 'Vendor:', 'Businesses.BusinessID =', 3, 'SELECT DISTINCT Businesses.BusinessID, Businesses.BusinessName FROM (Businesses INNER JOIN BusinessPartyAssignments ON BusinessPartyAssignments.BusinessID = Businesses.BusinessID) INNER JOIN ExpenseCategories ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID WHERE BusinessPartyAssignments.Selected = -1 AND Businesses.IsBudget = 0 AND Businesses.IsActual = 0', 1, -1),
    (23, 3, 'Payment Made:', 'Paid =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (23, 4, 'Due On or After:', 'From >=', 7, NULL, 0, 0),
    (23, 5, 'Due On or Before:', 'To <=', 7, NULL, 0, 0);

-- Quote comparison: one category of one party, budget and actual columns included.
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (24, 1, 'Party Name:', 'ExpenseCategories.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (24, 2, 'Expense Category:', 'ExpenseCategories.Category =', 10, 'SELECT DISTINCT ExpenseCategories.Category FROM ExpenseCategories INNER JOIN BusinessPartyAssignments ON BusinessPartyAssignments.CategoryID = ExpenseCategories.CategoryID WHERE BusinessPartyAssignments.WorksheetType = 2', 1, 0);

-- The business directories take no filter and keep their own order.

-- Tasks - Tabular keeps its own order (due date, time).
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (27, 1, 'Party Name:', 'TaskList.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, -1),
    (27, 2, 'Assigned To:', 'TaskList.AssignedTo =', 10, 'SELECT DISTINCT TaskList.AssignedTo FROM TaskList', 1, -1),
    (27, 3, 'Done:', 'TaskList.Done =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (27, 4, 'Due Date From:', 'TaskList.DueDate >=', 7, NULL, 0, 0),
    (27, 5, 'Due Date To:', 'TaskList.DueDate <=', 7, NULL, 0, 0);

-- Gifts by Party
INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) VALUES
    (28, 1, 'Party Name:', 'Parties.PartyID =', 3, 'SELECT Parties.PartyID, Parties.PartyName FROM Parties INNER JOIN EventTypes ON EventTypes.EventTypeID = Parties.EventTypeID WHERE EventTypes.IsHolidayCard = 0 AND EventTypes.IsGreetingCard = 0 AND EventTypes.IsFamilyAndFriends = 0', 0, 0),
    (28, 2, 'Category:', 'Category =', 10, 'SELECT DISTINCT GroupIDs.Category FROM (Parties INNER JOIN PartyDetails ON PartyDetails.PartyID = Parties.PartyID) INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID', 1, -1),
    (28, 3, 'Gift Received:', 'PartyDetails.GReceived =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1),
    (28, 4, 'Thank-You Sent:', 'PartyDetails.GThankYou =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, -1);

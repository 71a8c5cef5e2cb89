-- Shipped rows: kinds of event, the two pseudo-events, the budget and actual
-- pseudo-businesses, household categories and default time lines.
-- The ids of kinds, pseudo-events and pseudo-businesses are fixed: other files use them.

INSERT INTO EventTypes (EventTypeID, EventType, IsMitzvahEvent, AliyotRequired, IsHolidayCard, IsGreetingCard, IsFamilyAndFriends, IncludeOnCalendar, SourceTable) VALUES
    (1, 'Bar Mitzvah', -1, -1, 0, 0, 0, -1, 'Parties'),
    (2, 'Bat Mitzvah', -1, -1, 0, 0, 0, -1, 'Parties'),
    (3, 'B''nai Mitzvah', -1, -1, 0, 0, 0, -1, 'Parties'),
    (4, 'Birthday', 0, 0, 0, 0, 0, -1, 'Birthdays'),
    (5, 'Anniversary', 0, 0, 0, 0, 0, -1, 'Anniversaries'),
    (6, 'Holiday Cards', 0, 0, -1, 0, 0, -1, 'Parties'),
    (7, 'Greeting Cards', 0, 0, 0, -1, 0, 0, NULL),
    (8, 'Family and Friends', 0, 0, 0, 0, -1, 0, NULL),
    (9, 'Wedding', 0, 0, 0, 0, 0, 0, 'Parties'),
    (10, 'Baby Naming', 0, 0, 0, 0, 0, 0, 'Parties'),
    (11, 'Engagement Party', 0, 0, 0, 0, 0, 0, 'Parties'),
    (12, 'Graduation', 0, 0, 0, 0, 0, 0, 'Parties'),
    (13, 'Other Event', 0, 0, 0, 0, 0, 0, 'Parties');

INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES
    (1, 7, 'Greeting Cards'),
    (2, 8, 'Family and Friends');

INSERT INTO Businesses (BusinessID, BusinessName, IsVisible, IsBudget, IsActual) VALUES
    (1, 'Budget', 0, -1, 0),
    (2, 'Actual', 0, 0, -1);

INSERT INTO Picklists (ListType, Value, EventTypeID) VALUES
    ('Category', 'Family', 0),
    ('Category', 'Friends', 0),
    ('Category', 'Mom''s Side', 0),
    ('Category', 'Dad''s Side', 0),
    ('Category', 'Neighbors', 0),
    ('Category', 'Co-workers', 0),
    ('Category', 'Business', 0),
    ('Category', 'Synagogue', 0),
    ('Category', 'School', 0),
    ('Category', 'Camp', 0),
    ('Category', 'Children''s Friends', 0),
    ('Category', 'Parents'' Friends', 0);

-- Bar Mitzvah
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (1, 1, 'Cocktail Hour'),
    (1, 2, 'Grand Entrance'),
    (1, 3, 'Hora'),
    (1, 4, 'Motzi'),
    (1, 5, 'Welcome and Toasts'),
    (1, 6, 'First Course Served'),
    (1, 7, 'Dancing'),
    (1, 8, 'Candle Lighting'),
    (1, 9, 'Dinner Served'),
    (1, 10, 'Mother-Son Dance'),
    (1, 11, 'Dancing'),
    (1, 12, 'Cake Cutting'),
    (1, 13, 'Dessert'),
    (1, 14, 'Last Dance');

-- Bat Mitzvah
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (2, 1, 'Cocktail Hour'),
    (2, 2, 'Grand Entrance'),
    (2, 3, 'Hora'),
    (2, 4, 'Motzi'),
    (2, 5, 'Welcome and Toasts'),
    (2, 6, 'First Course Served'),
    (2, 7, 'Dancing'),
    (2, 8, 'Candle Lighting'),
    (2, 9, 'Dinner Served'),
    (2, 10, 'Father-Daughter Dance'),
    (2, 11, 'Dancing'),
    (2, 12, 'Cake Cutting'),
    (2, 13, 'Dessert'),
    (2, 14, 'Last Dance');

-- B'nai Mitzvah
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (3, 1, 'Cocktail Hour'),
    (3, 2, 'Grand Entrance'),
    (3, 3, 'Hora'),
    (3, 4, 'Motzi'),
    (3, 5, 'Welcome and Toasts'),
    (3, 6, 'First Course Served'),
    (3, 7, 'Dancing'),
    (3, 8, 'Candle Lighting'),
    (3, 9, 'Dinner Served'),
    (3, 10, 'Parent Dances'),
    (3, 11, 'Dancing'),
    (3, 12, 'Cake Cutting'),
    (3, 13, 'Dessert'),
    (3, 14, 'Last Dance');

-- Birthday party
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (4, 1, 'Guests Arrive'),
    (4, 2, 'Games and Activities'),
    (4, 3, 'Meal Served'),
    (4, 4, 'Happy Birthday and Cake'),
    (4, 5, 'Opening Gifts'),
    (4, 6, 'Party Favors and Goodbyes');

-- Anniversary party
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (5, 1, 'Cocktail Hour'),
    (5, 2, 'Welcome'),
    (5, 3, 'Toasts'),
    (5, 4, 'Dinner Served'),
    (5, 5, 'Anniversary Dance'),
    (5, 6, 'Cake Cutting'),
    (5, 7, 'Dancing');

-- Wedding
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (9, 1, 'Guests Seated'),
    (9, 2, 'Processional'),
    (9, 3, 'Ceremony under the Chuppah'),
    (9, 4, 'Breaking of the Glass'),
    (9, 5, 'Recessional'),
    (9, 6, 'Cocktail Hour'),
    (9, 7, 'Grand Entrance'),
    (9, 8, 'First Dance'),
    (9, 9, 'Hora'),
    (9, 10, 'Motzi'),
    (9, 11, 'Toasts'),
    (9, 12, 'Dinner Served'),
    (9, 13, 'Father-Daughter Dance'),
    (9, 14, 'Mother-Son Dance'),
    (9, 15, 'Cake Cutting'),
    (9, 16, 'Bouquet Toss'),
    (9, 17, 'Last Dance');

-- Baby Naming
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (10, 1, 'Guests Arrive'),
    (10, 2, 'Welcome'),
    (10, 3, 'Naming Ceremony'),
    (10, 4, 'Blessings'),
    (10, 5, 'Kiddush and Motzi'),
    (10, 6, 'Meal Served'),
    (10, 7, 'Remarks by the Parents'),
    (10, 8, 'Dessert');

-- Engagement Party
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (11, 1, 'Cocktail Hour'),
    (11, 2, 'Welcome'),
    (11, 3, 'Toasts to the Couple'),
    (11, 4, 'Dinner Served'),
    (11, 5, 'Dancing'),
    (11, 6, 'Cake Cutting');

-- Graduation
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (12, 1, 'Guests Arrive'),
    (12, 2, 'Welcome'),
    (12, 3, 'Toasts to the Graduate'),
    (12, 4, 'Meal Served'),
    (12, 5, 'Slide Show'),
    (12, 6, 'Cake Cutting');

-- Other Event
INSERT INTO DefSubEventStages (EventTypeID, StageOrder, StageOfEvent) VALUES
    (13, 1, 'Guests Arrive'),
    (13, 2, 'Welcome'),
    (13, 3, 'Meal Served'),
    (13, 4, 'Dessert');

-- Shipped rows: envelope and label names, label-sheet makers and sheets,
-- stationery kinds and their templates. Ids are fixed: LabelID 1 (the 30-up
-- Letter address sheet) is the sheet of a new label set-up.

-- Default: a new event gets a set-up of this name; DefaultCards: a new
-- holiday-card occasion does.
INSERT INTO EnvelopeTypes (EnvelopeTypeID, Description, [Default], DefaultCards) VALUES
    (1, 'Invitations', -1, 0),
    (2, 'Thank You Notes', -1, 0),
    (3, 'Holiday Cards', 0, -1),
    (4, 'Response Cards', 0, 0),
    (5, 'Save the Date', 0, 0);

INSERT INTO LabelTypes (LabelTypeID, Description, [Default], DefaultCards) VALUES
    (1, 'Invitations', -1, 0),
    (2, 'Thank You Notes', -1, 0),
    (3, 'Holiday Cards', 0, -1),
    (4, 'Return Address', 0, 0),
    (5, 'Name Badges', 0, 0);

-- The first maker has card sheets: page setup offers it first for stationery
-- printed several to a sheet.
INSERT INTO LabelManufacturers (ManufacturerID, Manufacturer) VALUES
    (1, 'Avery'),
    (2, 'Avery Zweckform'),
    (3, 'Generic');

-- Sheets in twips (1440 per inch, 567 per cm). Letter is 12240 x 15840
-- (paper code 1), A4 11906 x 16838 (paper code 9). On card sheets the label
-- is the printed front face of each folded card.
INSERT INTO LabelDefinitions (LabelID, ManufacturerID, PartNumber, Description, TentCard,
    LabelHeight, LabelWidth, NumberAcross, NumberDown, TopMargin, LeftMargin, HPitch, VPitch,
    Width, Height, Orientation, PrinterName, PaperSize, PaperBin, UnitsOfMeasure) VALUES
    (1, 1, '5160', 'Address Labels, 1 x 2-5/8 in, 30 per sheet', 0,
        1440, 3780, 3, 10, 720, 270, 3960, 1440, 12240, 15840, 1, '', 1, 0, 0),
    (2, 1, '5161', 'Address Labels, 1 x 4 in, 20 per sheet', 0,
        1440, 5760, 2, 10, 720, 225, 6030, 1440, 12240, 15840, 1, '', 1, 0, 0),
    (3, 1, '5162', 'Address Labels, 1-1/3 x 4 in, 14 per sheet', 0,
        1920, 5760, 2, 7, 1200, 225, 6030, 1920, 12240, 15840, 1, '', 1, 0, 0),
    (4, 1, '5163', 'Shipping Labels, 2 x 4 in, 10 per sheet', 0,
        2880, 5760, 2, 5, 720, 225, 6030, 2880, 12240, 15840, 1, '', 1, 0, 0),
    (5, 1, '5167', 'Return Address Labels, 1/2 x 1-3/4 in, 80 per sheet', 0,
        720, 2520, 4, 20, 720, 432, 2952, 720, 12240, 15840, 1, '', 1, 0, 0),
    (6, 1, '5395', 'Name Badges, 2-1/3 x 3-3/8 in, 8 per sheet', 0,
        3360, 4860, 2, 4, 840, 990, 5400, 3600, 12240, 15840, 1, '', 1, 0, 0),
    (7, 1, '5384', 'Name Badges, 3 x 4 in, 6 per sheet', 0,
        4320, 5760, 2, 3, 1440, 360, 5760, 4320, 12240, 15840, 1, '', 1, 0, 0),
    (8, 1, '5305', 'Tent Cards, 2-1/2 x 8-1/2 in, 2 per sheet', -1,
        3600, 12240, 1, 2, 4320, 0, 12240, 7200, 12240, 15840, 1, '', 1, 0, 0),
    (9, 1, '5309', 'Tent Card, 3-1/2 x 11 in, 1 per sheet', -1,
        5040, 15840, 1, 1, 6120, 0, 15840, 5040, 15840, 12240, 2, '', 1, 0, 0),
    (10, 1, '5302', 'Place Cards, 2 x 3-1/2 in, 4 per sheet', -1,
        2880, 5040, 2, 2, 4500, 540, 6120, 7920, 12240, 15840, 1, '', 1, 0, 0),
    (11, 2, 'L7160', 'Address Labels, 63.5 x 38.1 mm, 21 per sheet', 0,
        2160, 3600, 3, 7, 859, 409, 3744, 2160, 11906, 16838, 1, '', 9, 0, 1),
    (12, 2, 'L7163', 'Address Labels, 99.1 x 38.1 mm, 14 per sheet', 0,
        2160, 5619, 2, 7, 859, 264, 5760, 2160, 11906, 16838, 1, '', 9, 0, 1),
    (13, 2, 'L7165', 'Parcel Labels, 99.1 x 67.7 mm, 8 per sheet', 0,
        3839, 5619, 2, 4, 743, 264, 5760, 3839, 11906, 16838, 1, '', 9, 0, 1),
    (14, 2, 'L7651', 'Return Address Labels, 38.1 x 21.2 mm, 65 per sheet', 0,
        1202, 2160, 5, 13, 607, 265, 2304, 1202, 11906, 16838, 1, '', 9, 0, 1),
    (15, 3, 'Place Cards 6 Letter', 'Place Cards, 2 x 3-1/2 in, 6 per sheet, landscape', -1,
        2880, 5040, 3, 2, 3150, 120, 5280, 6120, 15840, 12240, 2, '', 1, 0, 0),
    (16, 3, 'Place Cards 4 A4', 'Place Cards, 50 x 90 mm, 4 per sheet', -1,
        2835, 5103, 2, 2, 4897, 425, 5954, 8420, 11906, 16838, 1, '', 9, 0, 1);

-- Stationery kinds. EventTypeID 0: every event, 1 to 3: the Mitzvah events,
-- 7: the greeting cards, 8: the forms and letters of the family and friends.
INSERT INTO StationeryTypes (StationeryTypeID, Description, EventTypeID) VALUES
    (1, 'Thank You Note', 0),
    (2, 'Place Card', 0),
    (3, 'Bar Mitzvah Thank You Notes', 1),
    (4, 'Bar Mitzvah Place Cards', 1),
    (5, 'Bar Mitzvah Table Cards', 1),
    (6, 'Bat Mitzvah Thank You Notes', 2),
    (7, 'Bat Mitzvah Place Cards', 2),
    (8, 'Bat Mitzvah Table Cards', 2),
    (9, 'B''nai Mitzvah Thank You Notes', 3),
    (10, 'B''nai Mitzvah Place Cards', 3),
    (11, 'B''nai Mitzvah Table Cards', 3),
    (12, 'Letter', 8),
    (13, 'Change of Address', 8),
    (14, 'Birthday Greeting', 7),
    (15, 'Anniversary Greeting', 7),
    (16, 'New Year Greeting', 7);

-- Templates. For an every-event kind a new event copies the templates with
-- Default 0; for the other kinds the one with Default -1. Card templates
-- print several to a sheet: the page is the sheet and LabelID its layout.

-- Every event: thank-you notes on a Letter page.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (1, 1, 'Thank You Note - Style 1', 0,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Thank you so much for celebrating with us and for your thoughtful gift. It meant a great deal to our whole family.}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 With love and thanks,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (2, 1, 'Thank You Note - Style 2', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs48 Thank You}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs48\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 We were so glad you could join us. Thank you for your kindness and your lovely gift.}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Fondly,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0);

-- Every event: place cards with the guest's table and seat.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (3, 2, 'Place Card - Style 1', 0,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs36 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs24 <Table#>}}}{\f0\fs24 , Seat }{\field{\*\fldinst MERGEFIELD SeatNumber{\*\kvfield }}{\fldrslt{\f0\fs24 <Seat#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 2, 0, 12240, 15840, 3150, 0, 120, 0, -1, 15),
    (4, 2, 'Place Card - Style 2', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs32 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs22 Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs22 <Table#>}}}{\f0\fs22 , Seat }{\field{\*\fldinst MERGEFIELD SeatNumber{\*\kvfield }}{\fldrslt{\f0\fs22 <Seat#>}}}\par' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD MenuSelection{\*\kvfield }}{\fldrslt{\f0\fs22\i <Menu Selection>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 4500, 0, 540, 0, -1, 10);

-- Bar Mitzvah.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (5, 3, 'Bar Mitzvah Thank You Notes - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Thank you for sharing my Bar Mitzvah with me and for your generous gift. Having you there made the day even more special.}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 With thanks,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (6, 4, 'Bar Mitzvah Place Cards - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs20 Celebrating the Bar Mitzvah}\par' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs36 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs24 <Table#>}}}{\f0\fs24 , Seat }{\field{\*\fldinst MERGEFIELD SeatNumber{\*\kvfield }}{\fldrslt{\f0\fs24 <Seat#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 4500, 0, 540, 0, -1, 10),
    (7, 5, 'Bar Mitzvah Table Cards - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs40 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs28 Please be seated at Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs28 <Table#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 3960, 0, 0, 0, -1, 8);

-- Bat Mitzvah.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (8, 6, 'Bat Mitzvah Thank You Notes - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Thank you for sharing my Bat Mitzvah with me and for your generous gift. Having you there made the day even more special.}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 With thanks,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (9, 7, 'Bat Mitzvah Place Cards - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs20 Celebrating the Bat Mitzvah}\par' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs36 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs24 <Table#>}}}{\f0\fs24 , Seat }{\field{\*\fldinst MERGEFIELD SeatNumber{\*\kvfield }}{\fldrslt{\f0\fs24 <Seat#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 4500, 0, 540, 0, -1, 10),
    (10, 8, 'Bat Mitzvah Table Cards - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs40 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs28 Please be seated at Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs28 <Table#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 3960, 0, 0, 0, -1, 8);

-- B'nai Mitzvah.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (11, 9, 'B''nai Mitzvah Thank You Notes - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Thank you for sharing our B''nai Mitzvah with us and for your generous gift. Having you there made the day even more special.}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 With thanks,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (12, 10, 'B''nai Mitzvah Place Cards - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs20 Celebrating the B''nai Mitzvah}\par' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs36 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs24 <Table#>}}}{\f0\fs24 , Seat }{\field{\*\fldinst MERGEFIELD SeatNumber{\*\kvfield }}{\fldrslt{\f0\fs24 <Seat#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 4500, 0, 540, 0, -1, 10),
    (13, 11, 'B''nai Mitzvah Table Cards - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs40 <Guest''s Name Here>}}}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs28 Please be seated at Table }{\field{\*\fldinst MERGEFIELD TableName{\*\kvfield }}{\fldrslt{\f0\fs28 <Table#>}}}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 3960, 0, 0, 0, -1, 8);

-- Forms and letters.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (14, 12, 'Letter - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Sincerely,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (15, 13, 'Change of Address - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs24 <Guest''s Name Here>}}}{\f0\fs24 ,}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 We have moved! Please note our new address and telephone number:}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 We hope to see you soon.}\par' || char(10) ||
        '\pard\plain\ql {\f0\fs24\par}' || char(10) ||
        '\pard\plain\ql {\f0\fs24 Warm regards,}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0);

-- Greeting cards.
INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, [Default], Document,
    PrinterName, PaperSize, PaperBin, Orientation, UnitsOfMeasure, Height, Width,
    TopMargin, BottomMargin, LeftMargin, RightMargin, MultiplePerPage, LabelID) VALUES
    (16, 14, 'Birthday Greeting - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs48 Happy Birthday!}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs48\par}' || char(10) ||
        '\pard\plain\qc {\f0\fs28 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs28 <Guest''s Name Here>}}}{\f0\fs28 ,}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs28\par}' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Wishing you a wonderful birthday and a year filled with good health and happiness.}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (17, 15, 'Anniversary Greeting - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs48 Happy Anniversary!}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs48\par}' || char(10) ||
        '\pard\plain\qc {\f0\fs28 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs28 <Guest''s Name Here>}}}{\f0\fs28 ,}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs28\par}' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Wishing you both a happy anniversary and many more years of love together.}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0),
    (18, 16, 'New Year Greeting - Style 1', -1,
        '{\rtf1\ansi\ansicpg1252\deff0\uc1' || char(10) ||
        '{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}' || char(10) ||
        '{\colortbl;}' || char(10) ||
        '\pard\plain\qc {\f0\fs48 L''Shanah Tovah!}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs48\par}' || char(10) ||
        '\pard\plain\qc {\f0\fs28 Dear }{\field{\*\fldinst MERGEFIELD GuestName{\*\kvfield 3c47756573742773204e616d6520486572653e}}{\fldrslt{\f0\fs28 <Guest''s Name Here>}}}{\f0\fs28 ,}\par' || char(10) ||
        '\pard\plain\qc {\f0\fs28\par}' || char(10) ||
        '\pard\plain\qc {\f0\fs24 Wishing you and your family a sweet and happy New Year.}\par' || char(10) ||
        '}' || char(10),
        '', 1, 0, 1, 0, 15840, 12240, 1440, 1440, 1440, 1440, 0, 0);

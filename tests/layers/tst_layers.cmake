cmake_minimum_required(VERSION 3.24)

# Each case puts one include into a file of a copy of the sources (as its second line) or one change
# into the table of layers, and runs the include check: it must pass, or fail naming the file, the line
# and the rule. The unchanged sources pass the whole check. Part P of N runs the cases P, P+N, P+2N... (the ctest entries of the parts run side by
# side, each on a copy of its own).
#   cmake -DSOURCE_DIR=<src> -DWIDGET_HEADERS=<file> -DWORK_DIR=<dir> [-DPART=<p> -DPARTS=<n>] -P tst_layers.cmake
if(NOT PARTS)
  set(PART 1)
  set(PARTS 1)
endif()

# file | line put in | what the check says ("" when it passes)
set(cases
  "platform/money.cpp|#include \"app/frmmdi.h\"|src/platform/money.cpp:2: error: includes \"app/frmmdi.h\" of layer app, which layer platform does not use"
  "names/namebuilder.cpp|#include \"widgets/smalldialog.h\"|src/names/namebuilder.cpp:2: error: includes \"widgets/smalldialog.h\" of layer widgets, which layer names does not use"
  "widgets/smalldialog.cpp|#include \"app/childscreen.h\"|src/widgets/smalldialog.cpp:2: error: includes \"app/childscreen.h\" of layer app, which layer widgets does not use"
  "contacts/model/guestsstore.cpp|#include \"contacts/frmguests.h\"|src/contacts/model/guestsstore.cpp:2: error: includes \"contacts/frmguests.h\" of layer contacts, which layer contacts_model does not use"
  "events/model/eventlists.cpp|#include \"invitations/model/invitationstore.h\"|src/events/model/eventlists.cpp:2: error: includes \"invitations/model/invitationstore.h\" of layer invitations_model, which layer events_model does not use"
  "events/frmevents.cpp|#include \"invitations/frminvite.h\"|src/events/frmevents.cpp:2: error: includes \"invitations/frminvite.h\" of layer invitations, which layer events does not use"
  "reports_lib/rptfamily.cpp|#include \"budget/frmquote.h\"|src/reports_lib/rptfamily.cpp:2: error: includes \"budget/frmquote.h\" of layer budget, which layer reports_lib does not use"
  "names/namebuilder.cpp|#include <QWidget>|src/names/namebuilder.cpp:2: error: includes the widget header <QWidget> in layer names, which is model code"
  "platform/money.h|#  include <qlineedit.h>|src/platform/money.h:2: error: includes the widget header <qlineedit.h> in layer platform, which is model code"
  "contacts/model/guestsstore.cpp|#include <QtWidgets/QLabel>|src/contacts/model/guestsstore.cpp:2: error: includes the widget header <QtWidgets/QLabel> in layer contacts_model, which is model code"
  "budget/model/budgetmodel.cpp|#include <QPrinter>|src/budget/model/budgetmodel.cpp:2: error: includes the widget header <QPrinter> in layer budget_model, which is model code"
  "reportdoc/renderer.cpp|#include <QtPrintSupport>|src/reportdoc/renderer.cpp:2: error: includes the widget header <QtPrintSupport> in layer reportdoc, which is model code"
  "reportdoc/renderer.cpp|#include \"QtWidgets/QWidget\"|src/reportdoc/renderer.cpp:2: error: includes the widget header \"QtWidgets/QWidget\" in layer reportdoc, which is model code"
  "budget/model/budgetmodel.cpp|#include \"QPrinter\"|src/budget/model/budgetmodel.cpp:2: error: includes the widget header \"QPrinter\" in layer budget_model, which is model code"
  "events/model/eventmodel.cpp|#include <budget/model/budgetmodel.h>|src/events/model/eventmodel.cpp:2: error: includes <budget/model/budgetmodel.h> of layer budget_model, which layer events_model does not use"
  "events/model/eventmodel.cpp|#include \"../../invitations/model/invitationstore.h\"|src/events/model/eventmodel.cpp:2: error: includes \"../../invitations/model/invitationstore.h\" of layer invitations_model, which layer events_model does not use"
  "events/model/eventmodel.cpp|#include \"../frmevents.h\"|src/events/model/eventmodel.cpp:2: error: includes \"../frmevents.h\" of layer events, which layer events_model does not use"
  "platform/money.cpp|#  include <app/frmmdi.h>|src/platform/money.cpp:2: error: includes <app/frmmdi.h> of layer app, which layer platform does not use"
  "events/model/eventmodel.cpp|#include \"./../../events/../budget/model/budgetmodel.h\"|src/events/model/eventmodel.cpp:2: error: includes \"./../../events/../budget/model/budgetmodel.h\" of layer budget_model, which layer events_model does not use"
  "platform/money.h|KELVORA_MODEL_API_END|src/platform/money.h:1: error: a header of the model library declares its interface between KELVORA_MODEL_API_BEGIN and KELVORA_MODEL_API_END"
  "widgets/textlimits.h|KELVORA_SCREENS_API_END|src/widgets/textlimits.h:1: error: a header of the screens library declares its interface between KELVORA_SCREENS_API_BEGIN and KELVORA_SCREENS_API_END"
  "invitations/frminvite.cpp|#include \"events/frmevents.h\"|"
  "invitations/model/rsvpstore.cpp|#include \"events/model/guestpicker.h\"|"
  "contacts/frmguests.cpp|#include <QtWidgets/QLabel>|"
  "programscreens.cpp|#include \"stationery/frmstationery.h\"|"
  "invitations/model/rsvpstore.cpp|#include <events/model/eventmodel.h>|"
  "invitations/model/rsvpstore.cpp|#include \"../../events/model/eventmodel.h\"|"
  "events/model/eventmodel.cpp|#include \"eventlists.h\"|"
  "platform/money.cpp|#include <QtGui/QFont>|"
  "platform/money.cpp|#include \"QtGui/QFont\"|"
  "budget/frmquote.cpp|const char *q = \"SELECT Notes FROM BusinessPartyAssignments\"|src/budget/frmquote.cpp:2: error: a screen holds an SQL statement in layer budget"
  "home/frmhistory.cpp|auto q = QStringLiteral(\"UPDATE %1 SET Called = ?\")|src/home/frmhistory.cpp:2: error: a screen holds an SQL statement in layer home"
  "app/frmmdi.cpp|auto q = QStringLiteral(\"INSERT OR REPLACE INTO DBInfo (x) VALUES (1)\")|src/app/frmmdi.cpp:2: error: a screen holds an SQL statement in layer app"
  "widgets/notices.cpp|auto q = QStringLiteral(\"DELETE FROM \") + table|src/widgets/notices.cpp:2: error: a screen holds an SQL statement in layer widgets"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"select Notes from Tasks\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(R\"(SELECT Notes FROM Tasks)\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(R\"sql(  select count(*) from Tasks)sql\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmchecklists.cpp|auto q = QStringLiteral(\"SELECT\\nNotes FROM Tasks\")|src/home/frmchecklists.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmchecklists.cpp|auto q = QStringLiteral(\"SELECT*FROM Tasks\")|src/home/frmchecklists.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmchecklists.cpp|auto q = QStringLiteral(\"select*from Tasks\")|src/home/frmchecklists.cpp:2: error: a screen holds an SQL statement in layer home"
  "contacts/frmguests.cpp|auto q = QStringLiteral(\"UPDATE [Guest Names] SET GLName = ?\")|src/contacts/frmguests.cpp:2: error: a screen holds an SQL statement in layer contacts"
  "contacts/frmguests.cpp|auto q = QStringLiteral(\"delete from GuestNames\")|src/contacts/frmguests.cpp:2: error: a screen holds an SQL statement in layer contacts"
  "main.cpp|auto q = QStringLiteral(\"PRAGMA quick_check\")|src/main.cpp:2: error: a screen holds an SQL statement in layer program"
  "contacts/frmguests.cpp|auto caption = QStringLiteral(\"Select a household from the list\")|"
  "contacts/frmguests.cpp|auto caption = QStringLiteral(\"select one\")|"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"Select * From Parties\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"Select Notes \"\n        \"From Tasks\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"Sel\" \"ect Notes From Tasks\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"Select Notes \\\n From Tasks\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"/* the tasks */ select Notes from Tasks\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"-- the tasks\\nselect Notes from Tasks\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "home/frmoverview.cpp|auto q = QStringLiteral(\"(Select Notes From Tasks) Union All (Select Notes From Tasks)\")|src/home/frmoverview.cpp:2: error: a screen holds an SQL statement in layer home"
  "app/frmmdi.cpp|auto q = QStringLiteral(\"ATTACH DATABASE ? AS old\")|src/app/frmmdi.cpp:2: error: a screen holds an SQL statement in layer app"
  "app/frmmdi.cpp|auto q = QStringLiteral(\"VACUUM\")|src/app/frmmdi.cpp:2: error: a screen holds an SQL statement in layer app"
  "app/frmmdi.cpp|auto q = QStringLiteral(\"Explain Query Plan Select 1\")|src/app/frmmdi.cpp:2: error: a screen holds an SQL statement in layer app"
  "app/frmmdi.cpp|auto q = QStringLiteral(\"BEGIN IMMEDIATE\")|src/app/frmmdi.cpp:2: error: a screen holds an SQL statement in layer app"
  "contacts/frmguests.cpp|#define STATEMENT(text) #text|src/contacts/frmguests.cpp:2: error: a screen turns a macro's argument into text in layer contacts"
  "contacts/frmguests.cpp|auto q = QStringLiteral(QT_STRINGIFY(SELECT * FROM GuestNames))|src/contacts/frmguests.cpp:2: error: a screen turns a macro's argument into text in layer contacts"
  "contacts/frmguests.cpp|sqlite3_exec(m_db->DBConnection().nativeHandle(), text, nullptr, nullptr, nullptr)|src/contacts/frmguests.cpp:2: error: a screen reaches the database engine beneath the connection in layer contacts"
  "contacts/frmguests.cpp|#include <sqlite3.h>|src/contacts/frmguests.cpp:2: error: a screen reaches the database engine beneath the connection in layer contacts"
  "contacts/frmguests.cpp|#include \"platform/preparedstatement.h\"|src/contacts/frmguests.cpp:2: error: a screen reaches the database engine beneath the connection in layer contacts"
  "contacts/frmguests.cpp|auto caption = QStringLiteral(\"Select all households\")|"
  "contacts/frmguests.cpp|auto caption = QStringLiteral(\"Delete from the list?\")|"
  "contacts/frmguests.cpp|auto caption = QStringLiteral(\"Begin\")|"
  "contacts/model/guestsstore.cpp|sqlite3_exec(c.nativeHandle(), text, nullptr, nullptr, nullptr)|"
  "budget/model/quotestore.cpp|const char *q = \"SELECT Notes FROM BusinessPartyAssignments\"|"
  "names/households.cpp|const char *q = \"DELETE FROM GuestNames\"|"
  "budget/frmquote.cpp|const char *caption = \"Select a vendor, then Update the quote\"|"
  "home/frmoverview.cpp|auto rows = m_db->DBConnection().query(m_tasksQuery.sql)|src/home/frmoverview.cpp:2: error: a screen runs a statement on a connection in layer home"
  "contacts/frmguests.cpp|c.execute(text, {id})|src/contacts/frmguests.cpp:2: error: a screen runs a statement on a connection in layer contacts"
  "app/frmmdi.cpp|const QVariant n = connection -> scalar ( text )|src/app/frmmdi.cpp:2: error: a screen runs a statement on a connection in layer app"
  "stationery/frmprintpreview.cpp|const Recordset rows = c\n        .query(m_recipients.sql, m_recipients.values)|src/stationery/frmprintpreview.cpp:3: error: a screen runs a statement on a connection in layer stationery"
  "widgets/notices.cpp|auto run = &Connection::execute|src/widgets/notices.cpp:2: error: a screen runs a statement on a connection in layer widgets"
  "main.cpp|db.DBConnection().execute(QString::fromLatin1(text))|src/main.cpp:2: error: a screen runs a statement on a connection in layer program"
  "home/frmoverview.cpp|auto rows = m_tasksQuery.rows(m_db->DBConnection())|"
  "contacts/frmguests.cpp|const QString asked = url.query()|"
  "contacts/frmguests.cpp|auto rows = ContactsStore::queryRows(c, id)|"
  "contacts/model/guestsstore.cpp|auto rows = c.query(text, {id})|")

# A file added to a folder belongs to the folder's part: a new file in a model folder is model code,
# and one added among the screens is a screen to every model that includes it.
# new file | file changed | line put in | what the check says ("" when it passes)
set(added_cases
  "contacts/model/newstore.cpp|contacts/model/newstore.cpp|#include \"contacts/model/guestsstore.h\"|"
  "contacts/model/newview.cpp|contacts/model/newview.cpp|#include <QWidget>|src/contacts/model/newview.cpp:2: error: includes the widget header <QWidget> in layer contacts_model, which is model code"
  "contacts/newstore.h|contacts/model/guestsstore.cpp|#include \"contacts/newstore.h\"|src/contacts/model/guestsstore.cpp:2: error: includes \"contacts/newstore.h\" of layer contacts, which layer contacts_model does not use"
  "contacts/newstore.h|contacts/frmguests.cpp|#include \"contacts/newstore.h\"|"
  "contacts/guestqueries.inc|contacts/guestqueries.inc|// more|src/contacts/guestqueries.inc: error: belongs to no part"
  "contacts/queries/guests.h|contacts/queries/guests.h|// more|src/contacts/queries/guests.h: error: belongs to no part")

# The table itself: a subsystem that uses one listed after it closes a circle.
set(table_cases
  "kelvora_subsystem(contacts|kelvora_subsystem(contacts USES budget|src/layers.cmake: error: part contacts_model uses budget_model, which is not listed before it")

# One copy of the sources serves every case: each case changes it, runs the check and puts back
# what it changed.
set(copy ${WORK_DIR}/sources)
file(REMOVE_RECURSE ${copy})
file(COPY ${SOURCE_DIR}/ DESTINATION ${copy} FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.cmake")

# Runs the check on the copy of the sources changed by edit_file (with the line put in as its second
# line) or by a replacement in the table; fails the test unless the check says expected.
function(check_case name edit_file line table_from table_to expected)
  string(REGEX REPLACE "^case" "" number "${name}")
  if(number MATCHES "^[0-9]+$")
    math(EXPR mine "${number} % ${PARTS} + 1")
    if(NOT mine EQUAL PART)
      return()
    endif()
  elseif(NOT PART EQUAL 1)
    return()
  endif()
  if(ARGN) # a file added to the sources; a header with the marks of its folder's library
    set(added "// added\n")
    if(ARGN MATCHES "/model/.*\\.h$")
      set(added "#pragma once\nKELVORA_MODEL_API_BEGIN\nKELVORA_MODEL_API_END\n")
    elseif(ARGN MATCHES "\\.h$")
      set(added "#pragma once\nKELVORA_SCREENS_API_BEGIN\nKELVORA_SCREENS_API_END\n")
    endif()
    get_filename_component(added_folder ${copy}/${ARGN} DIRECTORY)
    file(MAKE_DIRECTORY ${added_folder})
    file(WRITE ${copy}/${ARGN} "${added}")
  endif()
  if(edit_file)
    file(READ ${copy}/${edit_file} content)
    string(FIND "${content}" "\n" first_break)
    math(EXPR rest_at "${first_break} + 1")
    string(SUBSTRING "${content}" 0 ${rest_at} head)
    string(SUBSTRING "${content}" ${rest_at} -1 tail)
    file(WRITE ${copy}/${edit_file} "${head}${line}\n${tail}")
  endif()
  if(table_from)
    file(READ ${copy}/layers.cmake table)
    string(REPLACE "${table_from}" "${table_to}" changed "${table}")
    if(changed STREQUAL table)
      message(SEND_ERROR "${name}: the table has no \"${table_from}\"")
    endif()
    file(WRITE ${copy}/layers.cmake "${changed}")
  endif()
  # A case that changes files has the rules on contents run on those files (the table and the parts
  # of all files are checked whole); the unchanged sources and the table's cases run the whole check.
  set(only)
  if(edit_file OR ARGN)
    set(changed_files ${edit_file} ${ARGN})
    string(REPLACE ";" "\\;" changed_files "${changed_files}")
    set(only "-DONLY_FILES=${changed_files}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -DWIDGET_HEADERS=${WIDGET_HEADERS}
            -DSTAMP=${WORK_DIR}/layers.checked ${only} -P ${copy}/checklayers.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the check failed on an allowed include:\n${output}")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${name}: expected the check to fail with\n  ${expected}\nbut it said (${result}):\n${output}")
    endif()
  endif()
  if(ARGN)
    file(REMOVE ${copy}/${ARGN})
  endif()
  foreach(changed_file IN ITEMS ${edit_file} layers.cmake)
    if(EXISTS ${SOURCE_DIR}/${changed_file})
      file(COPY_FILE ${SOURCE_DIR}/${changed_file} ${copy}/${changed_file})
    endif()
  endforeach()
endfunction()

check_case(unchanged "" "" "" "" "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(LENGTH fields count)
  list(GET fields 0 edit_file)
  list(GET fields 1 line)
  set(expected "")
  if(count GREATER 2)
    list(GET fields 2 expected)
  endif()
  math(EXPR index "${index} + 1")
  check_case(case${index} ${edit_file} "${line}" "" "" "${expected}")
endforeach()
foreach(case IN LISTS added_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(LENGTH fields count)
  list(GET fields 0 new_file)
  list(GET fields 1 edit_file)
  list(GET fields 2 line)
  set(expected "")
  if(count GREATER 3)
    list(GET fields 3 expected)
  endif()
  math(EXPR index "${index} + 1")
  check_case(case${index} ${edit_file} "${line}" "" "" "${expected}" ${new_file})
endforeach()
foreach(case IN LISTS table_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 from)
  list(GET fields 1 to)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  check_case(case${index} "" "" "${from}" "${to}" "${expected}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

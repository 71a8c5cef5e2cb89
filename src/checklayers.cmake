# Checks every include of the program's sources against the table of layers (layers.cmake): a file
# includes only files of its own part and of the parts below it that its part uses, a model part
# includes no widget header, and a screen holds no SQL statement and runs none on a connection. Run by
# the build before it compiles:
#   cmake -DSOURCE_DIR=<src> -DWIDGET_HEADERS=<file> -DSTAMP=<file> -P checklayers.cmake
# WIDGET_HEADERS lists the names of the Qt Widgets and Qt Print Support headers, one a line. Every
# fault is reported as "<file>:<line>: error: <rule>"; with any, the check (and the build) fails.
# ONLY_FILES (files relative to SOURCE_DIR), when given, limits the rules on a file's contents to
# those files; the table and the part of every file are checked whole all the same. The check's own
# test gives the files each of its cases changes.

cmake_minimum_required(VERSION 3.24)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

file(STRINGS ${WIDGET_HEADERS} widget_headers)

set(faults)

# The table itself: a part uses only parts listed before it, which keeps the include graph free of
# circles.
set(listed)
foreach(part IN LISTS KELVORA_PARTS)
  foreach(used IN LISTS KELVORA_PART_${part}_USES)
    if(NOT used IN_LIST listed)
      list(APPEND faults "src/layers.cmake: error: part ${part} uses ${used}, which is not listed before it")
    endif()
  endforeach()
  list(APPEND listed ${part})
endforeach()

# Which part each file belongs to.
foreach(part IN LISTS KELVORA_PARTS)
  kelvora_part_files(${part} ${SOURCE_DIR} files)
  set(files_of_${part} ${files})
  foreach(file IN LISTS files)
    if(DEFINED owner_of_${file})
      list(APPEND faults "src/${file}: error: listed in parts ${owner_of_${file}} and ${part}")
    endif()
    set(owner_of_${file} ${part})
  endforeach()
endforeach()

# Every file of the sources belongs to a part, whatever its name or folder: a source the table does
# not name (a ".inc" beside a screen, a header in a folder of its own) would escape every rule here.
# Only the program's start (main.cpp, checked as a screen below) and the files that are no source,
# the schema's SQL, the help pages and the build's own, stand outside the parts.
file(GLOB_RECURSE every_file RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(file IN LISTS every_file)
  if(NOT DEFINED owner_of_${file} AND NOT file STREQUAL "main.cpp"
     AND NOT file MATCHES "(^|/)CMakeLists\\.txt$|\\.(sql|md|html|cmake|in)$")
    string(CONCAT fault "src/${file}: error: belongs to no part of the table of layers (src/layers.cmake): every source "
                        "file is a .cpp or .h file of a part's folder")
    list(APPEND faults "${fault}")
  endif()
endforeach()

# The line of a file on which text first stands.
function(line_of file text out)
  file(READ ${SOURCE_DIR}/${file} content)
  string(FIND "${content}" "${text}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

foreach(part IN LISTS KELVORA_PARTS)
  kelvora_part_reach(${part} reach)
  set(kind ${KELVORA_PART_${part}_KIND})
  foreach(file IN LISTS files_of_${part})
    if(DEFINED ONLY_FILES AND NOT file IN_LIST ONLY_FILES)
      continue()
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1;\\2" parsed "${include}")
      list(GET parsed 0 quote)
      list(GET parsed 1 header)
      if(quote STREQUAL "\"")
        set(written "\"${header}\"")
      else()
        set(written "<${header}>")
      endif()
      set(rule)
      # The file of the sources the include reaches, as the compiler finds it: a quoted name beside
      # the including file first, then under src/ (the include path); a name in angle brackets under
      # src/ only. None for a Qt or system header, or a generated one. Every source file's name has
      # an extension: a name without one (<QString>) is not looked for. (Written out here rather
      # than as a function: the check runs on every include of every file before each build.)
      set(included)
      if(header MATCHES "\\.")
        if(quote STREQUAL "\"" AND folder)
          set(candidate "${folder}/${header}")
          cmake_path(NORMAL_PATH candidate)
          if(DEFINED owner_of_${candidate})
            set(included "${candidate}")
          endif()
        endif()
        if(NOT included)
          set(candidate "${header}")
          cmake_path(NORMAL_PATH candidate)
          if(DEFINED owner_of_${candidate})
            set(included "${candidate}")
          endif()
        endif()
      endif()
      if(included)
        set(target_part ${owner_of_${included}})
        if(NOT target_part IN_LIST reach)
          set(rule "includes ${written} of layer ${target_part}, which layer ${part} does not use "
                   "(a file includes only its own layer and the layers below that its layer uses: see src/layers.cmake)")
        endif()
      elseif(kind STREQUAL "MODEL")
        # In quotes or in angle brackets: the compiler finds a Qt header either way.
        string(REGEX REPLACE "^(QtWidgets|QtPrintSupport)/" "" bare "${header}")
        if(NOT bare STREQUAL header OR header IN_LIST widget_headers OR header MATCHES "^(QtWidgets|QtPrintSupport)$")
          set(rule "includes the widget header ${written} in layer ${part}, which is model code and "
                   "builds without Qt Widgets (its widget side belongs in a screens layer)")
        endif()
      endif()
      if(rule)
        line_of(${file} "${include}" line)
        string(CONCAT rule ${rule})
        list(APPEND faults "src/${file}:${line}: error: ${rule}")
      endif()
    endforeach()
  endforeach()
endforeach()

# A screen holds no SQL: every statement is a store function of its subsystem's model (a model
# folder, or a model part below the screens), where it is tested without a window. A statement is
# told by a text literal, plain or raw, that begins with one, in any case; a leading bracket or
# comment inside the literal does not hide it. A caption in words ("Select a household from the
# list") is none: a select is one where a column list (a star, a function, or a name followed by a
# comma or the from) follows it, a delete one where its table and nothing but a condition follows
# the from. The statements of one word or two (BEGIN, VACUUM, RELEASE x) are told in capitals only,
# as a caption in words may be any of those words. The program's start (main.cpp) is held to the
# same rule.
# The patterns are matched on the file's text with each written line break ("\n") and raw string
# opening (R"x() made plain, a literal broken by a backslash at a line's end or written as pieces
# side by side made one, a leading SQL line comment dropped, runs of blanks made one and a bracketed
# name ([Guest Names]) made one word; lines are kept, so a statement's line is its line in the file.
set(sql_lead "\"([ \n(]|/\\*([^*\"]|\\*[^/\"])*\\*/)*")
set(sql_name "[a-z_0-9%.]+")
set(sql_in_any_case
  "${sql_lead}select[ \n]+(distinct[ \n]+|all[ \n]+)?(\\*|[a-z_]+\\(|[a-z_0-9.]+[ \n]*(,|[ \n]from[ \n])|[a-z_0-9.]+[ \n]+as[ \n]+[a-z_0-9]+[ \n]*(,|[ \n]from[ \n]))"
  "${sql_lead}select\\*"
  "${sql_lead}insert[ \n]+(or[ \n]+[a-z]+[ \n]+)?into[ \n\"(]"
  "${sql_lead}update[ \n]+(or[ \n]+[a-z]+[ \n]+)?${sql_name}[ \n]+set[ \n\"]"
  "${sql_lead}delete[ \n]+from([ \n]+${sql_name})?[ \n]*(\"|[ \n]where[ \n])"
  "${sql_lead}replace[ \n]+into[ \n\"(]"
  "${sql_lead}with[ \n]+(recursive[ \n]+)?[a-z_0-9]+[ \n]*(\\([^\"]*\\)[ \n]*)?as[ \n]*\\("
  "${sql_lead}pragma[ \n]+[a-z_.]+[ \n]*(=|\\(|\")"
  "${sql_lead}(create|drop)[ \n]+(temp[ \n]+|temporary[ \n]+|unique[ \n]+|virtual[ \n]+)?(table|index|trigger|view)[ \n\"]"
  "${sql_lead}alter[ \n]+table[ \n\"]"
  "${sql_lead}attach[ \n]+(database[ \n]+)?[^\"]*[ \n]as[ \n]"
  "${sql_lead}explain[ \n]+(query[ \n]+plan[ \n]+)?(select|insert|update|delete|replace|with)[ \n*]")
set(sql_name_in_capitals "[A-Za-z_0-9%.]+")
set(sql_in_capitals
  "${sql_lead}(BEGIN|COMMIT|END|ROLLBACK)([ \n]+(DEFERRED|IMMEDIATE|EXCLUSIVE))?([ \n]+TRANSACTION)?([ \n]+TO[ \n]+(SAVEPOINT[ \n]+)?${sql_name_in_capitals})?[ \n]*\""
  "${sql_lead}(SAVEPOINT|RELEASE([ \n]+SAVEPOINT)?)[ \n]+${sql_name_in_capitals}[ \n]*\""
  "${sql_lead}DETACH[ \n]+(DATABASE[ \n]+)?${sql_name_in_capitals}[ \n]*\""
  "${sql_lead}VACUUM([ \n]+${sql_name_in_capitals})?([ \n]+INTO[ \n][^\"]*)?[ \n]*\""
  "${sql_lead}(REINDEX|ANALYZE)([ \n]+${sql_name_in_capitals})?[ \n]*\"")

# The line of the text on which the first match of any of the patterns begins, or 0.
function(first_match_line content patterns out)
  set(first -1)
  foreach(pattern IN LISTS patterns)
    string(REGEX MATCH "${pattern}" found "${content}")
    if(found)
      string(FIND "${content}" "${found}" at)
      if(first EQUAL -1 OR at LESS first)
        set(first ${at})
      endif()
    endif()
  endforeach()
  set(line 0)
  if(first GREATER -1)
    string(SUBSTRING "${content}" 0 ${first} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR line "${count} + 1")
  endif()
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# The line of the file's first statement, or 0.
function(first_sql_statement_line file out)
  file(READ ${SOURCE_DIR}/${file} content)
  # a literal's pieces side by side joined, and its lines broken by a backslash or written as pieces on
  # lines of their own joined by a blank: their line breaks stay
  string(REGEX REPLACE "\\\\\n" "\n" content "${content}")
  string(REGEX REPLACE "\"[ \t\r]*\"" "" content "${content}")
  string(REGEX REPLACE "\"[ \t\r]*(\n[ \t\r\n]*)\"" "\\1" content "${content}")
  # an SQL line comment at a literal's start, up to its written line break
  string(REGEX REPLACE "\"([ \t(]*)--[^\"\n]*\\\\n" "\"\\1" content "${content}")
  string(REGEX REPLACE "\\\\[nrt]" " " content "${content}")
  string(REGEX REPLACE "R\"[^(\" \t\n]*\\(" "\"" content "${content}")
  string(REGEX REPLACE "[ \t\r]+" " " content "${content}")
  string(REGEX REPLACE "\\[[^]\"\n]*\\]" "Name" content "${content}")
  first_match_line("${content}" "${sql_in_capitals}" in_capitals)
  string(TOLOWER "${content}" content)
  first_match_line("${content}" "${sql_in_any_case}" line)
  if(in_capitals GREATER 0 AND (line EQUAL 0 OR in_capitals LESS line))
    set(line ${in_capitals})
  endif()
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# Nor does a screen write a statement as a macro's argument turned into text (#x, QT_STRINGIFY),
# which no literal shows.
set(sql_stringized
  "#[ \t]*define[ \t]+[A-Za-z_0-9]+\\([^)\n]*\\)[^\n]*[^#\n]#[ \t]*[A-Za-z_]"
  "#[ \t]*define[ \t]+[A-Za-z_0-9]+\\([^)\n]*\\)[ \t]*#[ \t]*[A-Za-z_]"
  "QT_STRINGIFY[0-9]*[ \t\n]*\\(")

# Nor does a screen run a statement itself: a call of query, execute or scalar with arguments (the
# members of a connection that run statement text), or a name of those members of the connection
# class, is refused wherever it stands; the store runs the statement, or hands the screen a query
# object (platform/boundquery.h) that it reads through.
set(connection_runs
  "(\\.|->)[ \t\r\n]*(query|execute|scalar)[ \t\r\n]*\\([ \t\r\n]*[^) \t\r\n]"
  "Connection[ \t\r\n]*::[ \t\r\n]*(query|execute|scalar)[^A-Za-z0-9_]")


# Nor does a screen reach the engine beneath the connection: the native handle, SQLite's own calls
# and header, or the statement types a store prepares and binds (platform/preparedstatement.h,
# statementcache.h, insertbatch.h).
set(engine_reached
  "nativeHandle[ \t\r\n]*\\("
  "sqlite3_[a-z_0-9]+[ \t\r\n]*\\("
  "#[ \t]*include[ \t]*[<\"][^>\"\n]*(sqlite3|preparedstatement|statementcache|insertbatch)\\.h[>\"]")

# The line of the first of the patterns in the file, or 0.
function(first_pattern_line file patterns out)
  file(READ ${SOURCE_DIR}/${file} content)
  first_match_line("${content}" "${patterns}" line)
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# Adds the fault of a screen's file at the line, where there is one (the rule's words in pieces).
macro(add_screen_fault line file)
  if(${line} GREATER 0)
    string(CONCAT _screen_rule ${ARGN})
    list(APPEND faults "src/${file}:${line}: error: ${_screen_rule}")
  endif()
endmacro()

set(sql_checked)
foreach(part IN LISTS KELVORA_PARTS)
  if(KELVORA_PART_${part}_KIND STREQUAL "SCREENS")
    foreach(file IN LISTS files_of_${part})
      list(APPEND sql_checked "${part}|${file}")
    endforeach()
  endif()
endforeach()
list(APPEND sql_checked "program|main.cpp")
foreach(entry IN LISTS sql_checked)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 part)
  list(GET entry 1 file)
  if(DEFINED ONLY_FILES AND NOT file IN_LIST ONLY_FILES)
    continue()
  endif()
  first_sql_statement_line(${file} line)
  add_screen_fault(${line} ${file} "a screen holds an SQL statement in layer ${part} (statements are store functions of "
                   "the subsystem's model, tested without a window)")
  first_pattern_line(${file} "${connection_runs}" line)
  add_screen_fault(${line} ${file} "a screen runs a statement on a connection in layer ${part} (a store function of the "
                   "subsystem's model runs it, or gives the screen a query object to read through)")
  first_pattern_line(${file} "${sql_stringized}" line)
  add_screen_fault(${line} ${file} "a screen turns a macro's argument into text in layer ${part} (a statement written so "
                   "is no literal: statements are store functions of the subsystem's model)")
  first_pattern_line(${file} "${engine_reached}" line)
  add_screen_fault(${line} ${file} "a screen reaches the database engine beneath the connection in layer ${part} (its "
                   "native handle, SQLite's calls or a statement type: a store of the subsystem's model does that)")
endforeach()

# A header of the model library declares its interface between the marks of platform/modelapi.h, a
# header of the screens library between those of widgets/screensapi.h: each library hides every
# other symbol, so a header without them links in its library itself and fails in the libraries,
# the program, the plugin and the tests above it. (The reports library builds a library of its own.)
foreach(part IN LISTS KELVORA_PARTS)
  if(part STREQUAL "reports_lib")
    continue()
  endif()
  if(KELVORA_PART_${part}_KIND STREQUAL "MODEL")
    set(library "model")
    set(marks_file "platform/modelapi.h")
    set(mark "KELVORA_MODEL_API")
  else()
    set(library "screens")
    set(marks_file "widgets/screensapi.h")
    set(mark "KELVORA_SCREENS_API")
  endif()
  foreach(file IN LISTS files_of_${part})
    if(DEFINED ONLY_FILES AND NOT file IN_LIST ONLY_FILES)
      continue()
    endif()
    if(file MATCHES "\\.h$" AND NOT file STREQUAL marks_file)
      file(STRINGS ${SOURCE_DIR}/${file} marks REGEX "^${mark}_(BEGIN|END)$")
      if(NOT marks STREQUAL "${mark}_BEGIN;${mark}_END")
        string(CONCAT fault "src/${file}:1: error: a header of the ${library} library declares its interface between "
                            "${mark}_BEGIN and ${mark}_END, once each and on lines of their own (${marks_file})")
        list(APPEND faults "${fault}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  message(FATAL_ERROR "A source crosses the layers of the sources (see above).")
endif()
file(TOUCH ${STAMP})

# Makes the window's manual page with help2man from the program's own --help and --version,
# then finishes it: the release date in its head, a coding line for man's reader of the
# UTF-8 text, and for the Russian page Russian headings in place of help2man's.
#
#   cmake -DHELP2MAN=help2man -DPROGRAM=path/programmer -DINCLUDE=FILE.h2m -DDATE=YYYY-MM-DD
#         -DLANGUAGE=en|ru -DOUTPUT=programmer.1 -P help2man_page.cmake
#
# help2man names the program as it was started, and the help shows the path it was started
# by: the program is started through PATH, by its name alone, so that no build folder ends up
# in the page; a page that still holds one is refused.
foreach(variable HELP2MAN PROGRAM INCLUDE DATE LANGUAGE OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "help2man_page.cmake: ${variable} is not set")
    endif()
endforeach()

get_filename_component(program_folder "${PROGRAM}" DIRECTORY)
get_filename_component(program_name "${PROGRAM}" NAME)
set(ENV{PATH} "${program_folder}:$ENV{PATH}")
# The sanitizer build's leak check must not turn the printed help into a failure.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
# help2man reads the program's output in this locale; the program writes its Russian
# texts in UTF-8.
execute_process(
    COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --locale=C.UTF-8 --section=1
            "--include=${INCLUDE}" "--output=${OUTPUT}" "${program_name}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "help2man failed on ${program_name}: ${failed}")
endif()

file(READ "${OUTPUT}" page)
# help2man dates the page by the month it runs in; the release's own date keeps the page the
# same from one build to the next.
string(REGEX REPLACE "\n\\.TH ([^ ]+) \"([^\"]*)\" \"[^\"]*\"" "\n.TH \\1 \"\\2\" \"${DATE}\""
       page "${page}")
# The help begins with the usage line, which the page's synopsis shows already.
string(REGEX REPLACE "\n(Использование|Usage): [^\n]*\n(\\.PP\n)?" "\n" page "${page}")
if(LANGUAGE STREQUAL "ru")
    # help2man's own headings (its Russian ones need the Russian locale, which a build machine
    # may lack), as Russian manual pages name them.
    foreach(heading "NAME=ИМЯ" "SYNOPSIS=СИНТАКСИС" "DESCRIPTION=ОПИСАНИЕ" "OPTIONS=ПАРАМЕТРЫ")
        string(REPLACE "=" ";" pair "${heading}")
        list(GET pair 0 english)
        list(GET pair 1 russian)
        string(REPLACE "\n.SH ${english}\n" "\n.SH ${russian}\n" page "${page}")
    endforeach()
endif()
string(PREPEND page "'\\\" -*- coding: UTF-8 -*-\n")

foreach(path "${program_folder}" "${PROGRAM}")
    string(FIND "${page}" "${path}" found)
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "the manual page of ${program_name} holds the build path ${path}")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${page}")

# Checks that the program's sources hand paths and texts to Windows only
# through the wide functions, and change a text's form only in the one place
# made for it. Run as: cmake -DSOURCE_DIR=<repository> -P WideApiCheck.cmake
#
# Fails, naming file and line, on:
#   - a call of an ANSI function (CreateFileA(, SendMessageA(, ...);
#   - an ANSI structure, macro or string pointer (WIN32_FIND_DATAA, LOGFONTA,
#     MAKEINTRESOURCEA, LPCSTR, ...);
#   - a narrow C file open (fopen), which takes the path in the ANSI code page;
#   - a code-page conversion outside window/TextConversion.cpp.
set(folders app catalogue controls history install runner shared utilities window)
set(ansi_call "[^A-Za-z0-9_][A-Z][A-Za-z0-9]*[a-z0-9]A[ \t]*\\(")
set(ansi_type "[^A-Za-z0-9_](WNDCLASSEX|WNDCLASS|LOGFONT|BROWSEINFO|MONITORINFOEX|OSVERSIONINFOEX|OSVERSIONINFO|WIN32_FIND_DATA|STARTUPINFO|STARTUPINFOEX|NONCLIENTMETRICS|TEXTMETRIC|MENUITEMINFO|OPENFILENAME|SHFILEINFO|CHARFORMAT|CHARFORMAT2|TCITEM|LVITEM|LVCOLUMN|HDITEM|TOOLINFO|TTTOOLINFO|PROCESSENTRY32|MODULEENTRY32|MAKEINTRESOURCE|SHELLEXECUTEINFO|DRAWTEXTPARAMS|MSGBOXPARAMS)A[^A-Za-z0-9_]")
set(narrow_pointer "[^A-Za-z0-9_](LPSTR|LPCSTR|PSTR|PCSTR)[^A-Za-z0-9_]")
set(narrow_open "[^A-Za-z0-9_]fopen[ \t]*\\(")
set(conversion "(CP_ACP|CP_OEMCP|MultiByteToWideChar|WideCharToMultiByte)")

set(problems "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # Comments may name anything.
      string(REGEX REPLACE "//.*$" "" code " ${line}")
      set(found "")
      if(code MATCHES "${ansi_call}")
        set(found "ANSI function")
      elseif(code MATCHES "${ansi_type}" OR code MATCHES "${narrow_pointer}")
        set(found "ANSI type")
      elseif(code MATCHES "${narrow_open}")
        set(found "narrow file open")
      elseif(code MATCHES "${conversion}" AND NOT name STREQUAL "window/TextConversion.cpp")
        set(found "code-page conversion outside window/TextConversion.cpp")
      endif()
      if(found)
        string(STRIP "${line}" shown)
        string(APPEND problems "${name}:${number}: ${found}: ${shown}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  # One line per finding, not wrapped as an error message would be.
  message(NOTICE "${problems}")
  message(FATAL_ERROR "Texts must reach Windows through the wide functions (see the lines above).")
endif()
message(STATUS "Only wide functions take paths and texts.")

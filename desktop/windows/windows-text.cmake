# Copies the text file INPUT to OUTPUT as a Windows text file: UTF-8 with a byte order mark, a
# carriage return ending every line (the last one too, even without a line feed). With VERSION
# set, the word VERSION becomes that version.
# Usage: cmake -DINPUT=file -DOUTPUT=file [-DVERSION=1.0.0] -P windows-text.cmake
cmake_minimum_required(VERSION 3.25)
# (file(READ) drops a carriage return before a line feed: CRLF lines stay CRLF.)
file(READ "${INPUT}" text)
if(DEFINED VERSION)
  string(REPLACE "VERSION" "${VERSION}" text "${text}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
if(NOT text STREQUAL "" AND NOT text MATCHES "\n$")
  string(APPEND text "\r")
endif()
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${OUTPUT}" "${byte_order_mark}${text}")

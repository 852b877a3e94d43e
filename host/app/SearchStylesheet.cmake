# cmake -DIN=template -DOUT=file -DMARKET=MskHabit -DTRANSFORM=Par2Dep -DTABLE=MskHabitSearch.xml -P SearchStylesheet.cmake
# The market's table goes into the stylesheet itself: a transform then reads no file of its own.
file(READ ${TABLE} FIELDS)
string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" FIELDS "${FIELDS}")
configure_file(${IN} ${OUT} @ONLY)

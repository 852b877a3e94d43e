# cmake -DIN=template -DOUT=file -DMARKET=MskHabit -DTRANSFORM=Par2Dep -P SearchStylesheet.cmake
configure_file(${IN} ${OUT} @ONLY)

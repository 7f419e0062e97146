# Writes the help file from its source: every line ended by CR LF (cmake
# -DIN=docs/help.txt -DOUT=ZOZADI.HLP -P make_help.cmake). The source is plain ASCII,
# which Windows-1252 holds unchanged.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

// The PATH edit of AUTOEXEC.BAT, line form by line form.
#include <gtest/gtest.h>

#include "setup/autoexec_edit.h"

namespace {

const std::string kTarget = "C:\\ZOZADI";

struct AutoexecCase {
  std::string in;
  std::string out;
};

TEST(EditAutoexecTest, LineForms) {
  const AutoexecCase cases[] = {
      // set, blank, path, "=": after the "=".
      {"set path=c:\\dos;c:\\bin\n", "set path=C:\\ZOZADI;c:\\dos;c:\\bin\n"},
      {"SET PATH = C:\\DOS\n", "SET PATH = C:\\ZOZADI;C:\\DOS\n"},
      {"  \tSeT\t pAtH=x\n", "  \tSeT\t pAtH=C:\\ZOZADI;x\n"},
      // path, blank: after the blank.
      {"path c:\\dos\n", "path C:\\ZOZADI;c:\\dos\n"},
      {"PATH=C:\\DOS\r\n", "PATH=C:\\ZOZADI;C:\\DOS\r\n"},
      // Every PATH line, not only the first.
      {"path a\r\n@echo off\r\nset path=b\r\n",
       "path C:\\ZOZADI;a\r\n@echo off\r\nset path=C:\\ZOZADI;b\r\n"},
      // Left alone, and no line appended: %path%, or the directory already there.
      {"set path=%PATH%;c:\\x\n", "set path=%PATH%;c:\\x\n"},
      {"path c:\\zozadi;c:\\dos\n", "path c:\\zozadi;c:\\dos\n"},
      // Substring test: a longer directory holding the name counts as holding it.
      {"path C:\\ZOZADI2\n", "path C:\\ZOZADI2\n"},
      // Not PATH lines: a remark, other variables; a line is appended.
      {"rem set the path here\r\n", "rem set the path here\r\n\r\npath C:\\ZOZADI\r\n\r\n"},
      {"set paths=x\n", "set paths=x\n\npath C:\\ZOZADI\n\n"},
      {"set path_old=x\n", "set path_old=x\n\npath C:\\ZOZADI\n\n"},
      {"echo path\n", "echo path\n\npath C:\\ZOZADI\n\n"},
      // Empty file and a last line without its end.
      {"", "\r\npath C:\\ZOZADI\r\n\r\n"},
      {"path x", "path C:\\ZOZADI;x"},
      {"@echo off", "@echo off\r\npath C:\\ZOZADI\r\n\r\n"},
      // Beyond the first 127 characters nothing is matched.
      {std::string(127, 'x') + "path=c:\\dos\n",
       std::string(127, 'x') + "path=c:\\dos\n\npath C:\\ZOZADI\n\n"},
  };
  for (const AutoexecCase& c : cases) {
    bool tooLong = false;
    EXPECT_EQ(EditAutoexecText(c.in, kTarget, &tooLong), c.out) << c.in;
    EXPECT_FALSE(tooLong) << c.in;
  }
}

TEST(EditAutoexecTest, PathTooLongAtTheCommandLineLimit) {
  // 9 (directory) + line with its end + 1 (";") over 127.
  std::string fits = "path " + std::string(111, 'x') + "\n";  // 117 as read
  std::string over = "path " + std::string(112, 'x') + "\n";
  bool tooLong = false;
  EditAutoexecText(fits, kTarget, &tooLong);
  EXPECT_FALSE(tooLong);
  std::string edited = EditAutoexecText(over, kTarget, &tooLong);
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(edited, "path C:\\ZOZADI;" + std::string(112, 'x') + "\n");  // still written

  // The whole physical line counts, not only its first piece.
  tooLong = false;
  EditAutoexecText("path a;" + std::string(200, 'b') + "\n", kTarget, &tooLong);
  EXPECT_TRUE(tooLong);
}

}  // namespace

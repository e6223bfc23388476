// Makes the manual page tlz.1 from the README, so that the two can never tell different stories.
//
// Usage: manual_page README.md tlz.1
//
// The README's parts between "<!-- manual: NAME LINE -->" and "<!-- /manual -->" become the page:
// "## Heading" a section, "### Heading" a subsection, paragraphs, "- " lists, tables (first column as
// the tag, the others after it), code blocks indented by four blanks, `code` in bold.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string markerOpen = "<!-- manual:";
const std::string markerClose = "<!-- /manual -->";

std::string trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Text in roff: backslashes escaped, `code` in bold, "--" kept as two hyphens.
std::string inlineText(const std::string& text) {
  std::string out;
  bool inCode = false;
  for (char c : text) {
    if (c == '`') {
      out += inCode ? "\\fR" : "\\fB";
      inCode = !inCode;
    } else if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (inCode) out += "\\fR";
  return out;
}

// A roff text line: a leading dot or apostrophe would read as a request.
std::string textLine(const std::string& text) {
  std::string line = inlineText(text);
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line = "\\&" + line;
  return line;
}

std::vector<std::string> tableCells(const std::string& row) {
  std::vector<std::string> cells;
  std::string inner = trim(row);
  if (inner.front() == '|') inner.erase(0, 1);
  if (!inner.empty() && inner.back() == '|') inner.pop_back();
  std::string cell;
  bool inCode = false;
  for (char c : inner) {
    if (c == '`') inCode = !inCode;
    if (c == '|' && !inCode) {
      cells.push_back(trim(cell));
      cell.clear();
    } else {
      cell += c;
    }
  }
  cells.push_back(trim(cell));
  return cells;
}

bool isRuleRow(const std::string& row) { return row.find_first_not_of("|-: ") == std::string::npos; }

std::string toUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

class PageWriter {
 public:
  explicit PageWriter(std::ostream& out) : out_(out) {}

  void line(const std::string& raw) {
    if (startsWith(raw, "    ") && (inCode_ || blankBefore_)) {
      if (!inCode_) {
        out_ << ".PP\n.RS 4\n.nf\n";
        inCode_ = true;
      }
      out_ << textLine(raw.substr(4)) << "\n";
      blankBefore_ = false;
      return;
    }
    if (inCode_ && !trim(raw).empty()) closeCode();
    std::string text = trim(raw);
    if (text.empty()) {
      blankBefore_ = true;
      if (!inCode_) paragraphOpen_ = false;
      tableHeaderSeen_ = false;
      return;
    }
    if (inCode_) closeCode();
    blankBefore_ = false;
    if (startsWith(text, "### ")) {
      out_ << ".SS " << inlineText(text.substr(4)) << "\n";
      paragraphOpen_ = false;
    } else if (startsWith(text, "## ")) {
      out_ << ".SH " << toUpper(inlineText(text.substr(3))) << "\n";
      paragraphOpen_ = false;
    } else if (text.front() == '|') {
      tableRow(text);
    } else if (startsWith(text, "- ")) {
      out_ << ".IP \\(bu 2\n" << textLine(text.substr(2)) << "\n";
      paragraphOpen_ = true;
    } else {
      if (!paragraphOpen_) out_ << ".PP\n";
      out_ << textLine(text) << "\n";
      paragraphOpen_ = true;
    }
  }

  void finish() {
    if (inCode_) closeCode();
  }

 private:
  void closeCode() {
    out_ << ".fi\n.RE\n";
    inCode_ = false;
  }

  // The header row of a table names its columns and the rule row under it draws nothing; every
  // other row becomes a tagged paragraph.
  void tableRow(const std::string& text) {
    if (!tableHeaderSeen_) {
      tableHeaderSeen_ = true;
      return;
    }
    if (isRuleRow(text)) return;
    std::vector<std::string> cells = tableCells(text);
    out_ << ".TP\n" << textLine(cells[0]) << "\n";
    std::string body;
    for (std::size_t i = 1; i < cells.size(); ++i) {
      if (cells[i].empty()) continue;
      if (!body.empty()) body += " \\(em ";
      body += inlineText(cells[i]);
    }
    if (!body.empty()) out_ << (body[0] == '.' ? "\\&" : "") << body << "\n";
    paragraphOpen_ = true;
  }

  std::ostream& out_;
  bool inCode_ = false;
  bool blankBefore_ = true;
  bool paragraphOpen_ = false;
  bool tableHeaderSeen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: manual_page README.md tlz.1\n";
    return 2;
  }
  std::ifstream readme(argv[1]);
  if (!readme) {
    std::cerr << "manual_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream page;
  PageWriter writer(page);
  bool inManual = false;
  bool titled = false;
  for (std::string line; std::getline(readme, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (startsWith(trim(line), markerOpen)) {
      std::string nameLine = trim(trim(line).substr(markerOpen.size()));
      if (nameLine.size() >= 3 && nameLine.compare(nameLine.size() - 3, 3, "-->") == 0) {
        nameLine = trim(nameLine.substr(0, nameLine.size() - 3));
      }
      if (!titled && !nameLine.empty()) {
        page << ".TH TLZ 1 \"\" \"tlz\" \"User Commands\"\n.SH NAME\n" << inlineText(nameLine) << "\n";
        titled = true;
      }
      inManual = true;
      continue;
    }
    if (trim(line) == markerClose) {
      writer.line("");
      writer.finish();
      inManual = false;
      continue;
    }
    if (inManual) writer.line(line);
  }
  writer.finish();
  if (!titled) {
    std::cerr << "manual_page: no \"" << markerOpen << " NAME -->\" marker in " << argv[1] << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::trunc);
  out << page.str();
  if (!out) {
    std::cerr << "manual_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}

// The issue packer over any source text in one of its places (an article, the authors' pages, the
// help page, the table of contents): either it names a problem, or the packed files unpack to the
// very same texts.
#include <filesystem>

#include "tests/fuzz/fuzz_support.h"
#include "tools/compiled_contents.h"
#include "tools/issue_sources.h"

namespace {

namespace fs = std::filesystem;

// A sound tree: the table of contents, one article a section's table entry, 300 authors' lines, a
// help page.
void write_sound_tree() {
  fs::create_directories("src");
  fuzz::write_file("src/contents.txt", issue::contents_text(issue::compiled_contents()));
  for (int s = 0; s < issue::section_count; ++s) {
    fs::create_directories("src/s" + std::to_string(s + 1));
    for (int k = 0; k < issue::section_size(s); ++k)
      fuzz::write_file(("src/s" + std::to_string(s + 1) + "/" + std::to_string(10 + k) + ".txt").c_str(),
                       "Opis\n\n\n---\nTekst\n");
  }
  std::string authors;
  for (int i = 0; i < 300; ++i) authors += "autor\n";
  fuzz::write_file("src/authors.txt", authors);
  fuzz::write_file("src/help.txt", "Pomoc\n");
}

bool same(const issue::Issue& a, const issue::Issue& b) {
  if (a.authors != b.authors || a.help != b.help) return false;
  for (std::size_t s = 0; s < a.sections.size(); ++s) {
    if (a.sections[s].size() != b.sections[s].size()) return false;
    for (std::size_t k = 0; k < a.sections[s].size(); ++k)
      if (a.sections[s][k].description != b.sections[s][k].description ||
          a.sections[s][k].text != b.sections[s][k].text)
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::enter_own_folder();
  static const bool written = (write_sound_tree(), true);
  (void)written;
  const char* places[] = {"src/s1/10.txt", "src/s7/13.txt", "src/authors.txt", "src/help.txt", "src/contents.txt"};
  const char* place = places[data[0] % 5];
  const std::string before = *[&] {
    static std::string kept[5];
    std::string& k = kept[data[0] % 5];
    if (k.empty()) {
      std::FILE* f = std::fopen(place, "rb");
      char buf[8192];
      std::size_t n = std::fread(buf, 1, sizeof buf, f);
      std::fclose(f);
      k.assign(buf, n);
    }
    return &k;
  }();
  fuzz::write_file(place, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  std::vector<issue::Problem> problems;
  issue::Issue issue = issue::read_sources("src", problems);
  if (problems.empty()) {
    std::array<std::string, issue::section_count> files = issue::pack(issue);
    std::array<issue::IssueFile, issue::section_count> parsed;
    for (std::size_t s = 0; s < files.size(); ++s) {
      parsed[s] = issue::parse_issue_file(files[s]);
      FUZZ_CHECK(parsed[s].damage.empty());
    }
    std::vector<std::string> notes;
    issue::Issue back = issue::unpack(parsed, notes);
    FUZZ_CHECK(same(issue, back));
    FUZZ_CHECK(issue::pack(back) == files);
  } else {
    for (const issue::Problem& p : problems) FUZZ_CHECK(!p.file.empty() && !p.what.empty());
  }
  fuzz::write_file(place, before);
  return 0;
}

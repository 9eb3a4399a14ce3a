// Retags a file through TagLib, as players and taggers built on it do: `taglib_retag FILE TEXT`
// sets the title and artist to TEXT and a comment of TEXT repeated (so that the tag grows well
// past its padding), then saves. Exit status 0 when TagLib saved the file.
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  TagLib::FileRef file(argv[1]);
  if (file.isNull() || file.tag() == nullptr) return 1;
  const TagLib::String text(argv[2], TagLib::String::UTF8);
  std::string comment;
  for (int i = 0; i < 200; ++i) comment += argv[2];
  file.tag()->setTitle(text);
  file.tag()->setArtist(text);
  file.tag()->setComment(TagLib::String(comment, TagLib::String::UTF8));
  return file.save() ? 0 : 1;
}

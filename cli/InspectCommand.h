#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimsel {

// Shows what the tag readers and the stream check find in each file: every value of the ID3v1
// and ID3v2 readers and of the stream analyser, as "name: value" lines or one JSON object per
// file. The result is the exit status: 1 when a file could not be opened.
class TInspectCommand {
 public:
  TInspectCommand(std::vector<std::string> files, bool json)
      : FFiles(std::move(files)), FJson(json) {}

  int Run();

  // The object for one file, with the keys path, id3v1, id3v2 and stream; a file without a
  // valid MPEG stream also has format, tags, properties and reason (what TagLib finds).
  static nlohmann::ordered_json Describe(const std::string& path);

 private:
  std::vector<std::string> FFiles;
  bool FJson;
};

}  // namespace brimsel

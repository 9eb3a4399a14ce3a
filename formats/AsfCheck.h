#pragma once

namespace TagLib {
class IOStream;
}

namespace brimsel {

// TagLib's ASF reader loops as often as a record count in the file says, reading on past the
// end of the file: a few hundred damaged bytes can hold counts that cost it a quarter of a
// second and 50 MB each, again for every such object. This finds every counted object first
// and says whether their records together can fit in the file; a file where they cannot is
// damaged and is not given to TagLib.
bool AsfCountsFit(TagLib::IOStream& stream);

}  // namespace brimsel

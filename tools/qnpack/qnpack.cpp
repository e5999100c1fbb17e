// qnpack: packs every file under a folder into one ".qnp" archive.
//
//   qnpack <folder> <archive.qnp>
//
// Members are named by their path below the folder with "/" separators, in byte order of
// the names. Layout (little-endian): "QNPK", int32 entry count, the directory (per entry a
// uint8 name length, the name, uint32 data offset, uint32 data size), then the data of
// each member in directory order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Member {
    std::string name;
    fs::path path;
    uint64_t size = 0;
};

void PutLe32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += char((value >> shift) & 0xFF);
}

int Fail(std::string const& message)
{
    std::fprintf(stderr, "qnpack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: qnpack <folder> <archive.qnp>");
    fs::path const root = argv[1];
    fs::path const output = argv[2];
    std::error_code error;
    if (!fs::is_directory(root, error))
        return Fail("not a folder: " + root.string());

    std::vector<Member> members;
    fs::path const outputFull = fs::weakly_canonical(output, error);
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        if (fs::weakly_canonical(it->path(), error) == outputFull)
            continue; // never pack the archive into itself
        Member member;
        member.name = fs::relative(it->path(), root, error).generic_string();
        member.path = it->path();
        member.size = it->file_size(error);
        if (member.name.empty() || member.name.size() > 255)
            return Fail("member name must be 1 to 255 bytes: " + member.name);
        members.push_back(std::move(member));
    }
    if (error)
        return Fail("cannot read " + root.string() + ": " + error.message());
    std::sort(members.begin(), members.end(),
              [](Member const& a, Member const& b) { return a.name < b.name; });
    if (members.size() > INT32_MAX)
        return Fail("too many files");

    uint64_t offset = 8;
    for (auto const& member : members)
        offset += 9 + member.name.size();
    std::string directory = "QNPK";
    PutLe32(directory, uint32_t(members.size()));
    for (auto const& member : members) {
        if (offset + member.size > UINT32_MAX)
            return Fail("archive would exceed 4 GiB");
        directory += char(member.name.size());
        directory += member.name;
        PutLe32(directory, uint32_t(offset));
        PutLe32(directory, uint32_t(member.size));
        offset += member.size;
    }

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(directory.data(), std::streamsize(directory.size()));
    for (auto const& member : members) {
        std::ifstream in(member.path, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            return Fail("cannot read " + member.path.string());
        if (data.size() != member.size)
            return Fail("file changed while packing: " + member.path.string());
        out.write(data.data(), std::streamsize(data.size()));
    }
    out.close();
    if (!out)
        return Fail("cannot write " + output.string());
    return 0;
}

// Mounts the input as a pack (beside a known good one) and walks everything
// it claims to hold: every listing, lookup and raw load must stay inside the
// image and end, and so must the check of the pack against its own list.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/pack_contents.h"
#include "core/resource_mgr.h"

namespace {

// On the first call, one folder is made per process with mkdtemp, and its path is kept with a
// trailing slash. The process aborts if the folder cannot be made.
const std::string& Folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/tharn-fuzz-packs-XXXXXX";
        char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::string(made) + "/";
    }();
    return folder;
}

// Lists a folder and tries each name as each of the four resource types, going into subfolders.
// Past depth 8 the walk stops, so a pack that claims deep or looping nesting still ends.
void Walk(const std::string& path, int depth)
{
    if (depth > 8)
        return;
    CStringList list;
    CResourceMgr::ListFolder(path.c_str(), "", 0, list);
    std::vector<CStr> names;
    for (int32_t i = 0; i < list.Count(); ++i)
        names.push_back(list.GetString(i));
    for (const CStr& name : names) {
        std::string child = path + "/" + name.Chars();
        for (ResourceType type : {pack_format::kFolderType, pack_format::kTextType, pack_format::kDataType,
                                  pack_format::kImageType}) {
            ResourceRef ref = CResourceMgr::FindResource(child.c_str(), type);
            if (!ref.IsFound())
                continue;
            if (type == pack_format::kFolderType) {
                Walk(child, depth + 1);
                // After a subfolder is walked, it is made the current folder and looked up again
                // by its bare name, so lookups relative to the current folder are also exercised.
                CResourceMgr::SetCurrentFolder(child.c_str());
                CResourceMgr::FindResource(name.Chars(), type);
                continue;
            }
            TextLines lines;
            CResourceMgr::LoadTextLines(child.c_str(), type, lines);
            ChunkedBlock block;
            if (CResourceMgr::GetResourceBlock(child.c_str(), type, block) && block.TotalSize() > 0) {
                // Reads the last byte of the first chunk at TotalSize minus 1. The read goes
                // through a volatile so it is not dropped.
                volatile uint8_t last = block.ChunkData(0)[block.TotalSize() - 1];
                (void)last;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    std::string path = folder + "input.pak";
    // Each input overwrites input.pak in the same folder.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (CResourceMgr::InitFromFolder(folder.c_str())) {
        for (const ResourcePack* pack : CResourceMgr::Packs())
            pack_format::ContentsFault(pack->image, pack->imageSize);
        Walk("", 0);
        // Looks up the locale by pack prefix, then maps the root to that prefix and looks it up
        // again by plain path.
        CResourceMgr::FindResource(":input/Locale/locale", pack_format::kTextType);
        CResourceMgr::MapFolder("", ":input");
        CResourceMgr::FindResource("/Locale/locale", pack_format::kTextType);
    }
    // Shutdown runs even when mounting fails, so the next input mounts afresh.
    CResourceMgr::Shutdown();
    return 0;
}

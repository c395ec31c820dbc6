// Notices between running programs: the protocol over a fake list of
// programs, and the per-user channel between two ends in this process.
#include "app/ProgramRelay.h"
#include "app/RelayChannel.h"
#include "app/tests/AppTestSupport.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Checks how a rewritten or opened drawing is announced between programs, first the protocol and
// then the transport. The protocol tests give CProgramRelay a FakePeers, which answers identity
// queries from a table and records the rewrite notices it is sent. KvRecordingFrameLink records
// what the relay asks of the frame, so a refused request shows as an empty call list. The channel
// tests use real CRelayChannel ends that meet through Unix sockets in a scratch folder. Paths
// travel in blocks of fixed size, filled by KvFillRelayBlock and read by KvReadRelayBlock.
struct FakePeers : IRelayPeers {
    std::map<std::wstring, LRESULT> ids;  // what each program answers to the query
    std::vector<std::wstring> silent;      // programs that never answer
    std::vector<std::pair<std::wstring, CString>> received;

    std::vector<CString> ListPrograms() override
    {
        std::vector<CString> out;
        // The map iterates in name order, so the order of the received notices is fixed and tests
        // may compare them by index.
        for (const auto& [name, id] : ids)
            out.emplace_back(name.c_str());
        for (const auto& name : silent)
            out.emplace_back(name.c_str());
        return out;
    }
    bool Send(const CString& program, UINT message, const BYTE* block, LRESULT& answer) override
    {
        // Silent programs are listed but have no entry in ids, so sending to them fails just as it
        // does for an unknown name.
        const auto it = ids.find(program.GetString());
        if (it == ids.end())
            return false;
        answer = message == KV_RELAY_QUERY ? it->second : 0;
        if (message == KV_RELAY_REWRITTEN_PEER)
            received.emplace_back(program.GetString(), KvReadRelayBlock(block));
        return true;
    }
};

TEST(Relay, EveryPeerGetsTheRewriteButNeverAnotherCopyOfThisProgram)
{
    FakePeers peers;
    // Of these five only the two with an id from kRelayPeerIds may get the notice. The own id, the
    // unknown 12345 and the silent program are each passed over, which gives the count of 2.
    peers.ids = {{L"KorvaneG-11", kRelayOwnId}, {L"KorvaneEdit-12", kRelayPeerIds[0]},
                 {L"KorvanePrint-13", kRelayPeerIds[5]}, {L"KorvaneOther-14", 12345}};
    peers.silent = {L"KorvaneHung-15"};
    CProgramRelay relay(&peers);
    EXPECT_EQ(relay.RelayToPeers(L"/plans/a.pdn"), 2);
    ASSERT_EQ(peers.received.size(), 2u);
    EXPECT_EQ(peers.received[0], std::make_pair(std::wstring(L"KorvaneEdit-12"), CString(L"/plans/a.pdn")));
    EXPECT_EQ(peers.received[1], std::make_pair(std::wstring(L"KorvanePrint-13"), CString(L"/plans/a.pdn")));
}

TEST(Relay, APathOf259CharactersPassesWholeAndALongerOneIsNotSent)
{
    BYTE block[kRelayBlockBytes];
    // One slash and 258 characters make 259, the limit itself. The non-ASCII character shows that
    // the limit counts characters and that wide text survives the block.
    const CString longest = CString(L"/") + CString(std::wstring(258, L'図').c_str());
    ASSERT_EQ(longest.GetLength(), kRelayPathMax);
    ASSERT_TRUE(KvFillRelayBlock(longest, block));
    EXPECT_EQ(KvReadRelayBlock(block), longest);
    // Even the longest path leaves the last two bytes zero, so the text in the block stays
    // terminated.
    EXPECT_EQ(block[kRelayBlockBytes - 2], 0);
    EXPECT_EQ(block[kRelayBlockBytes - 1], 0);

    FakePeers peers;
    peers.ids = {{L"KorvaneEdit-1", kRelayPeerIds[2]}};
    CProgramRelay relay(&peers);
    // At 260 characters the path is dropped, not cut short; a shortened path would name a
    // different file.
    EXPECT_EQ(relay.RelayToPeers(longest + L"x"), 0);
    EXPECT_TRUE(peers.received.empty());
}

TEST(Relay, LocalRewriteRelaysOnlyForAPathOfTheProject)
{
    FakePeers peers;
    peers.ids = {{L"KorvaneEdit-1", kRelayPeerIds[1]}};
    CProgramRelay relay(&peers);
    // The link is not handed to the relay, yet its projectHas decides the outcome below, so it
    // must stay alive during the calls.
    KvRecordingFrameLink link;
    EXPECT_EQ(relay.OnLocalRewrite(L"/plans/a.pdn", nullptr), 0);
    EXPECT_TRUE(peers.received.empty());
    link.projectHas = TRUE;
    EXPECT_EQ(relay.OnLocalRewrite(L"/plans/a.pdn", nullptr), 1);
    EXPECT_EQ(peers.received.size(), 1u);
}

TEST(Relay, IncomingRequestsAreCheckedBeforeAnythingOpens)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTestDrawing(dir, "plan.pdn");
    const CString notDrawing = dir.File("text.pdn");
    // Right extension but wrong content, so the name alone must not be enough to get a file
    // opened.
    KvWriteTestBytes(dir.Native("text.pdn"), std::string(200, 'x'));
    std::filesystem::create_directory(dir.Native("folder.pdn"));
    KvRecordingFrameLink link;
    CProgramRelay relay;
    BYTE block[kRelayBlockBytes];

    EXPECT_EQ(relay.Receive(KV_RELAY_QUERY, block), kRelayOwnId);
    // What only this process may ask is refused from outside.
    KvFillRelayBlock(drawing, block);
    EXPECT_EQ(relay.Receive(KV_RELAY_REWRITTEN_LOCAL, block), 0);
    EXPECT_EQ(relay.Receive(KV_RELAY_TO_PEERS, block), 0);
    // No open request has been received yet, so there is nothing to act on and the result is 0.
    EXPECT_EQ(relay.OnOpenRequest(), 0);
    EXPECT_TRUE(link.calls.empty());

    // Each path is tried both as an open request and as a peer's rewrite. Receive only takes the
    // block in; the On... call that follows is where the frame would be reached.
    for (const CString& refused : {dir.File("missing.pdn"), notDrawing, dir.File("folder.pdn"), dir.File("a.txt")}) {
        KvFillRelayBlock(refused, block);
        relay.Receive(KV_RELAY_OPEN, block);
        relay.OnOpenRequest();
        relay.Receive(KV_RELAY_REWRITTEN_PEER, block);
        relay.OnPeerRewrite();
    }
    EXPECT_TRUE(link.calls.empty());

    KvFillRelayBlock(drawing, block);
    relay.Receive(KV_RELAY_OPEN, block);
    relay.OnOpenRequest();
    relay.Receive(KV_RELAY_REWRITTEN_PEER, block);
    relay.OnPeerRewrite();
    // An empty drawing has no page: it opens at page 1.
    EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"frameOpen " + std::wstring(drawing.GetString()) + L" @1",
                                                      L"reread " + std::wstring(drawing.GetString())}));
}

TEST(RelayChannel, TwoProgramsOfOneUserTalkThroughThePrivateFolder)
{
    KvScratchFolder dir;
    const std::string folder = dir.Native("relay");
    CRelayChannel editor(L"KorvaneEdit", folder), program(L"KorvaneG", folder);
    CProgramRelay relay(&program);
    // Any message but the query is answered with the length of the path, a nonzero value here.
    ASSERT_TRUE(editor.Start([](UINT message, const BYTE* block) -> LRESULT {
        return message == KV_RELAY_QUERY ? kRelayPeerIds[3] : static_cast<LRESULT>(KvReadRelayBlock(block).GetLength());
    }));
    // The handler holds relay by reference and relay holds the channel, so both must exist for as
    // long as the channel listens.
    ASSERT_TRUE(program.Start([&relay](UINT message, const BYTE* block) { return relay.Receive(message, block); }));

    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::vector<CString> seen = program.ListPrograms();
    // Both ends listen in the same folder, but a program does not list itself.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], editor.Name());
    EXPECT_EQ(relay.RelayToPeers(L"/plans/b.pdn"), 1);

    // The editor asks this program who it is.
    BYTE block[kRelayBlockBytes] = {};
    LRESULT answer = 0;
    ASSERT_TRUE(editor.Send(program.Name(), KV_RELAY_QUERY, block, answer));
    EXPECT_EQ(answer, kRelayOwnId);
    // Names that would leave the folder are not connected to.
    EXPECT_FALSE(editor.Send(L"../KorvaneG", KV_RELAY_QUERY, block, answer));
    program.Stop();
    EXPECT_FALSE(editor.Send(program.Name(), KV_RELAY_QUERY, block, answer));
}

TEST(RelayChannel, AProgramThatNeverAnswersDoesNotHoldUpTheSender)
{
    KvScratchFolder dir;
    const std::string folder = dir.Native("relay");
    ASSERT_TRUE(CRelayChannel::MakePrivateFolder(folder));
    // A socket that takes connections but never reads or answers.
    const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/KorvaneHung-1.sock";
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket listens but accept is never called. The system still completes the connection
    // from the backlog, so the sender gets as far as waiting for an answer.
    ASSERT_EQ(::listen(hung, 4), 0);

    CRelayChannel program(L"KorvaneG", folder);
    // Without a short limit the test would wait for the channel's own timeout.
    program.SetTimeoutMs(200);
    BYTE block[kRelayBlockBytes] = {};
    // Starts at 7 so that the check below proves a failed Send resets the answer to 0.
    LRESULT answer = 7;
    EXPECT_FALSE(program.Send(L"KorvaneHung-1", KV_RELAY_QUERY, block, answer));
    EXPECT_EQ(answer, 0);
    ::close(hung);
}

TEST(RelayChannel, AFolderOthersMayEnterIsNotUsed)
{
    KvScratchFolder dir;
    const std::string folder = dir.Native("open");
    // Mode 0755 lets other users read and enter the folder, so Start must refuse it and not
    // listen.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    CRelayChannel program(L"KorvaneG", folder);
    EXPECT_FALSE(program.Start([](UINT, const BYTE*) -> LRESULT { return 0; }));
    EXPECT_FALSE(program.IsListening());
    const std::string link = dir.Native("link");
    // The link leads to a real directory, yet a symbolic link is refused as the private folder.
    ASSERT_EQ(::symlink(dir.path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(CRelayChannel::MakePrivateFolder(link));
}

}  // namespace

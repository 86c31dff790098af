#include "usb/USBEnumeration.h"
#include "usb/USBErrors.h"

#include <gtest/gtest.h>

namespace {

const qint32 N = USBNullIndex;

USBErrorRecord LastError() { return USBGetErrorList().Errors.value(USBGetErrorList().ErrorCount - 1); }

// A root with one host controller (node 1) and its root hub (node 2).
USBNodeList SmallTree()
{
    USBNodeList list;
    qint32 index = 0;
    EXPECT_TRUE(AddRootNode(list, index));
    EXPECT_TRUE(AddHostControllerNode(list, {}, N, index));
    EXPECT_TRUE(AddRootHubNode(list, {}, index, index));
    return list;
}

TEST(AddNodeTest, ChildrenFormADoublyLinkedChainInTheOrderAdded)
{
    USBNodeList list = SmallTree();
    qint32 a = 0, b = 0, c = 0;
    ASSERT_TRUE(AddPortNode(list, {"usb1", 1, true, 0}, 2, a));
    ASSERT_TRUE(AddPortNode(list, {"usb1", 2, true, 0}, 2, b));
    ASSERT_TRUE(AddPortNode(list, {"usb1", 3, true, 0}, 2, c));
    EXPECT_EQ(list.Nodes[2].FirstChild, a);
    EXPECT_EQ(list.Nodes[2].LastChild, c);
    EXPECT_EQ((std::array{list.Nodes[a].PrevSibling, list.Nodes[a].NextSibling}), (std::array{N, b}));
    EXPECT_EQ((std::array{list.Nodes[b].PrevSibling, list.Nodes[b].NextSibling}), (std::array{a, c}));
    EXPECT_EQ((std::array{list.Nodes[c].PrevSibling, list.Nodes[c].NextSibling}), (std::array{b, N}));
    EXPECT_EQ(list.Data.Ports[list.Nodes[c].DataIndex].PortNumber, 3);

    qint32 parent = N;
    qint32 index = 0;
    ASSERT_TRUE(AddNode(list, USBNodeKind::HostController, parent, index));
    EXPECT_EQ(parent, 0) << "a null parent asks for the root";
    EXPECT_EQ(list.Nodes[1].NextSibling, index);
    EXPECT_EQ(list.Nodes[index].DataIndex, N);

    ASSERT_TRUE(AddMIParentNode(list, a, index));
    EXPECT_EQ(list.Nodes[index].Kind, USBNodeKind::MIParent);
    EXPECT_EQ(list.Nodes[index].DataIndex, N);
}

TEST(AddNodeTest, RefusedAddsLeaveTheListUnchanged)
{
    const struct {
        const char* what;
        bool empty;
        quint8 kind;
        qint32 parent;
        qint32 location;
        qint32 code;
    } cases[] = {
        {"second root", false, USBNodeKind::Root, N, 1, USBError::IllegalFunctionCall},
        {"port into an empty list", true, USBNodeKind::Port, N, 2, USBError::IllegalFunctionCall},
        {"parent past the used entries", false, USBNodeKind::Port, 3, 3, USBError::IllegalFunctionCall},
        {"negative parent", false, USBNodeKind::Port, -1, 3, USBError::IllegalFunctionCall},
        {"kind 8", false, 8, N, 4, USBError::IllegalFunctionCall},
        {"kind 0", false, USBNodeKind::Free, N, 4, USBError::IllegalFunctionCall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUSBErrors();
        USBNodeList list = c.empty ? USBNodeList{} : SmallTree();
        const USBNodeList before = list;
        qint32 parent = c.parent;
        qint32 index = 77;
        EXPECT_FALSE(AddNode(list, c.kind, parent, index));
        EXPECT_EQ(list, before);
        EXPECT_EQ(index, 77);
        EXPECT_EQ(LastError(), (USBErrorRecord{c.code, "AddNode", c.location, USBErrorKind::Internal}));
    }
}

TEST(AddNodeTest, BrokenLinksAreInternalErrorsAndAddNothing)
{
    const struct {
        const char* what;
        void (*spoil)(USBNodeList&);
        qint32 location;
    } cases[] = {
        {"parent with a first child but no last", [](USBNodeList& l) { l.Nodes[2].FirstChild = 1; }, 5},
        {"parent whose parent is outside", [](USBNodeList& l) { l.Nodes[2].Parent = 40; }, 5},
        {"last child with a next sibling", [](USBNodeList& l) { l.Nodes[1].NextSibling = 2; }, 10},
        {"count beyond the entries", [](USBNodeList& l) { l.NodeCount = 51; }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUSBErrors();
        USBNodeList list = SmallTree();
        c.spoil(list);
        const USBNodeList before = list;
        qint32 parent = c.location == 10 ? 0 : 2;
        qint32 index = 0;
        EXPECT_FALSE(AddNode(list, USBNodeKind::Port, parent, index));
        EXPECT_EQ(list, before);
        EXPECT_EQ(LastError(), (USBErrorRecord{USBError::Internal, "AddNode", c.location, USBErrorKind::Internal}));
    }
}

TEST(AddNodeTest, NodesGrowByFiftyAndDetailListsByTen)
{
    USBNodeList list = SmallTree();
    EXPECT_EQ(list.Nodes.size(), 50);
    EXPECT_EQ(list.Data.HostControllers.size(), 10);
    qint32 index = 0;
    for (qint32 port = 1; port <= 48; ++port)
        ASSERT_TRUE(AddPortNode(list, {"usb1", port, false, 0}, 2, index));
    EXPECT_EQ(list.NodeCount, 51);
    EXPECT_EQ(list.Nodes.size(), 100);
    EXPECT_EQ(list.Data.PortCount, 48);
    EXPECT_EQ(list.Data.Ports.size(), 50);
    EXPECT_EQ(list.Nodes[99], USBNodeLink{});
    EXPECT_EQ(list.Nodes[50].Kind, USBNodeKind::Port);
    EXPECT_EQ(list.Nodes[50].PrevSibling, 49);
}

TEST(AddNodeTest, DetailCountBeyondItsListIsAnInternalErrorAndAFailedNodeKeepsTheRecord)
{
    USBNodeList list = SmallTree();
    list.Data.DeviceCount = 3;
    qint32 index = 0;
    EXPECT_FALSE(AddDeviceNode(list, {}, 2, index));
    EXPECT_EQ(LastError(), (USBErrorRecord{USBError::Internal, "AddDeviceNode", 1, USBErrorKind::Internal}));

    USBNodeList empty;
    ClearUSBErrors();
    EXPECT_FALSE(AddHubNode(empty, {}, N, index));
    EXPECT_EQ(empty.Data.HubCount, 1) << "the record stays without a node";
    EXPECT_EQ(empty.NodeCount, 0);
    const USBErrorList errors = USBGetErrorList();
    ASSERT_EQ(errors.ErrorCount, 2);
    EXPECT_EQ(errors.Errors[1],
              (USBErrorRecord{USBError::IllegalFunctionCall, "AddHubNode", 10, USBErrorKind::Internal}));
}

} // namespace

// TReentryWatch: the price changes that the change dialog turned into a delete and a new order.
// The dialog leaves the new order in BookKeep's re-entry queue under the order's report node; the
// order desk sends the delete and watches the node here. The new order may go only once the
// server has taken the delete (nothing is left open and the server's accepted deletes grew):
// while a delete is on its way the node waits; a delete the server refused (a new error of the
// node) or an order that was filled before the delete took anything drops the re-entry, so an
// order is never doubled.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace records {
struct ReportEntry;
} // namespace records

class TReentryWatch {
public:
    enum class TOutcome {
        None, // the node is not watched
        Waiting, // the delete has not been answered yet
        Send, // the delete took what was left: send the new order now
        Refused, // the server refused the delete: the order stands, no new order
        Filled, // nothing was left to delete: no new order
    };

    // The delete of the node went out; errors the node had before it are not the delete's.
    void Track(records::ReportEntry* node);
    // A report of the node arrived: what the watch says now. Every outcome but Waiting ends the
    // watch of the node.
    TOutcome Check(records::ReportEntry* node);
    void Forget(records::ReportEntry* node) { waits_.erase(node); }
    // After Send: how much the delete took (the new order is never larger); once.
    std::int32_t TakenBy(records::ReportEntry* node);
    bool Watching(records::ReportEntry* node) const { return waits_.count(node) != 0; }
    std::size_t Count() const { return waits_.size(); }
    std::vector<records::ReportEntry*> Nodes() const
    {
        std::vector<records::ReportEntry*> nodes;
        for (const auto& [node, wait] : waits_)
            nodes.push_back(node);
        return nodes;
    }
    void Clear()
    {
        waits_.clear();
        taken_.clear();
    }
    // The key BookKeep's queue files the node's new order under.
    static std::int32_t KeyOf(records::ReportEntry* node);

private:
    struct TWait {
        std::int32_t Errors = 0;
        std::int32_t Deleted = 0;
    };
    std::map<records::ReportEntry*, TWait> waits_;
    std::map<records::ReportEntry*, std::int32_t> taken_;
};

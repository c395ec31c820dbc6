#pragma once
// CDataMemConv: a page's entity list to the file library's flat records
// (fileformats/kvfile/Entity.h) and back.
//
// What a record can hold survives the trip: the kind and member mapping is
// in README.md. Layers are 0 to 255 on entities and 1 to 256 on records.
// Connected lines are runs: a pen move, then one segment record per line.
// Splines, arrows and flow boxes have no record of their own; with the
// geometry flag they are given as the primitives they are drawn with, and
// option areas are left out, so a list of records is enough for cutting
// and closed-area work but not for storing those kinds.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "fileformats/kvfile/Entity.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/ObList.h"

#include <memory>
#include <vector>

class CKeptRecord;
struct KvRecordSpan;

class CDataMemConv {
public:
    CDataMemConv();
    ~CDataMemConv();
    CDataMemConv(const CDataMemConv&) = delete;
    CDataMemConv& operator=(const CDataMemConv&) = delete;

    // The records of the list's entities (the caller releases them with
    // FreeStructMemory) and their number. With a page record, info and apl
    // are filled from it (the page number in pageNumbers[0] when the block
    // read holds none there, the record count);
    // a text that is not empty names the page in the block instead of the
    // record's page name. flag 1 gives splines, arrows and flow boxes as
    // primitives; 0 leaves them out. Null when nothing could be made.
    entity* DataStructConvert(CObList* list, CPageInfo* page, DataInfo* info, DataApl* apl, UINT& count,
                              int pageNo, const wchar_t* text, int flag);
    // New entities for the records, appended to the list; with info and apl
    // the page record is filled from them. Records of types that no entity
    // holds become kept records; a group becomes its shell and its members,
    // numbered after the largest group number already in the list. Nonzero on success; 0 when an argument is
    // missing, memory runs out or a record holds a number its entity cannot
    // (a circuit line's pattern or cross state that is not a 32-bit whole
    // number); the entities made so far stay in the list.
    int DataConv(CObList* list, CPageInfo* page, DataInfo* info, DataApl* apl, entity* records, UINT count);
    // Releases the records from the head on and everything they own.
    void FreeStructMemory(entity* records, UINT count);

    // Takes the layer table again from the layer settings file of the
    // program folder: each layer's colour, line style and width. Entities
    // made from records take their layer's values, by layer.
    static void LayerNoSet();
    static COLORREF GetLayerColor(WORD layer);
    static WORD GetLayerStyle(WORD layer);
    static WORD GetLayerWidth(WORD layer);
    // The three at one look at the table (one per entity read).
    static void GetLayerDefaults(WORD layer, COLORREF& color, WORD& style, WORD& width);

    // Entity layer 0..255 to record layer 1..256; anything else goes to
    // layer 0 (record 1), as the file library repairs it.
    static unsigned LayerToRecord(WORD layer);
    static WORD RecordToLayer(unsigned layer);

    // The primitives a spline, arrow or flow box is drawn with, appended to
    // out (owned by the caller), with the source's common members. Nonzero
    // when the entity is of such a kind (an option area gives nothing).
    static int Decompose(const CEntity* source, CObList& out);

    // Keeps the record an entity was just made from with it, and the record
    // the entity gives now, so that a save can write what it did not change
    // as it was read.
    // count records from record on; family: the codec they are kept in
    // (SourceRecord.h).
    // With a store (which holds the records), the read record is coded only
    // when a save asks for it.
    static void KeepSource(CEntity& made, const entity* record, int count = 1, int family = 1,
                           const std::shared_ptr<const CSourceRecordStore>& store = {});
    // The codec the records of the next DataConv calls are kept in.
    void SetSourceFamily(int family) { m_nSourceFamily = family; }
    // A store that keeps a page's bytes as read, with where the records of
    // kinds that decode alone lie in them (RecordReader.h): an entity made
    // from such a record keeps its bytes there, to be decoded and coded
    // when a save asks. Null when there is no memory for it.
    static std::shared_ptr<const CSourceRecordStore> KeepPageBytes(std::vector<BYTE>&& bytes,
                                                                   std::vector<KvRecordSpan>&& spans);
    // The next DataConv calls read records whose bytes the store holds
    // (KeepPageBytes): the entities keep them there instead of coding them
    // now; records it holds no bytes of are coded at once. The records must
    // be those the store's spans name, and live until DataConv returns.
    void SetSourceStore(std::shared_ptr<const CSourceRecordStore> store) { m_pSourceStore = std::move(store); }

private:
    int m_nSourceFamily = 1;
    std::shared_ptr<const CSourceRecordStore> m_pSourceStore;
    entity* m_pHead = nullptr;
    entity* m_pTail = nullptr;
    DWORD m_nCount = 0;
    // The last pen move or segment made, and the entity it came from, so
    // that a line continuing it stays in its run.
    LineRecord* m_pLastLine = nullptr;
    const CEntity* m_pLastLineEntity = nullptr;

    // The entity's records; a record read from a file is written back with
    // what the entity did not change (SourceRecord.h).
    bool AppendEntity(const CEntity* source, int flag);
    bool AppendEntityRecords(const CEntity* source, int flag);
    // The records of each kind (AppendEntityRecords picks one by kind);
    // false when memory runs out or a kept record does not decode.
    bool AppendMovePen(const CEntity* e);
    bool AppendLineEntity(const CEntity* e);
    bool AppendCircle(const CEntity* e);
    bool AppendArc(const CEntity* e);
    bool AppendPolyline(const CEntity* e);
    bool AppendIPoint(const CEntity* e);
    bool AppendPaint(const CEntity* e);
    bool AppendText(const CEntity* e);
    bool AppendCircumText(const CEntity* e);
    bool AppendMeasurement(const CEntity* e);
    bool AppendAssistLine(const CEntity* e);
    bool AppendSymbol(const CEntity* e);
    bool AppendContPoint(const CEntity* e);
    bool AppendMarking(const CEntity* e);
    bool AppendElecLine(const CEntity* e);
    bool AppendOR(const CEntity* e);
    bool AppendTachiage(const CEntity* e);
    bool AppendOleObject(const CEntity* e);
    bool AppendKeptRecord(const CEntity* e);
    bool AppendDecomposed(const CEntity* e, int flag);
    // One group record: the shell's own part holding the records of the
    // members; nothing when no member gives a record.
    bool AppendGroup(const CKeptRecord* shell, const std::vector<const CEntity*>& members, int flag);
    bool Append(entity* record);
    bool AppendLine(const CEntity* source, const CDoublePoint& start, bool hasStart);
};

// The typed object stream: object records, lists and the compressed wide strings.
#include "FuzzSupport.h"

#include "core/woxBaseObject.h"
#include "core/woxObjectList.h"
#include "core/woxStream.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QByteArray input = fuzz::bytes(data, size);
        const quint8 mode = size > 0 ? quint8(data[0] % 3) : 0;
        TwoxStream s(input.mid(1));
        if (mode == 0) {
            TwoxObjectList list;
            std::vector<std::unique_ptr<T_WoxBaseObject>> kept;
            try {
                while (s.Position() < s.Size())
                    kept.push_back(s.ReadObject(&list));
            } catch (const std::exception&) {
            }
        } else if (mode == 1) {
            TwoxObjectList list;
            try {
                s.ReadList(list);
            } catch (const std::exception&) {
            }
            std::vector<T_WoxBaseObject*> items;
            for (int i = 0; i < list.ItemCount(); ++i)
                items.push_back(list.GetItem(i));
            for (T_WoxBaseObject* item : items)
                delete item;
        } else {
            while (s.Position() < s.Size()) {
                bool compressed = false;
                int saved = 0;
                QString text;
                s.ReadCompressedWideString(compressed, saved, text);
                s.ReadString();
                s.ReadHashString();
            }
        }
    });
    return 0;
}

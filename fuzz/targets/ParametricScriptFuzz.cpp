// The parametric script reader: any bytes are read without fault, and a
// script that was read recalculates and builds its entities.
#include "fuzz/FuzzTarget.h"

#include "platform/core/ObList.h"
#include "outside/entcore/Entity.h"
#include "tools/ParametricBuild.h"
#include "tools/ParametricScript.h"

#include <string>

KV_FUZZ_TARGET(parametric_script)
{
    KvFuzzInitialise();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CParametricScript::ReadScriptTitleBytes(bytes);
    CParametricScript script;
    int line = 0;
    CString errorLine;
    if (script.LoadScriptBytes(bytes, line, errorLine) != 0)
        return 0;
    for (ParametricVariable& v : script.m_Variables)
        if (v.formula == 0)
            v.value = -v.value - 1;
    script.Recalculate();
    CObList list;
    KvParametricBuild build;
    build.highlight = 0;
    KvBuildParametricEntities(script, list, build);
    KvScaleParametricEntities(list, 2.0);
    KvParametricExtent(script);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    return 0;
}

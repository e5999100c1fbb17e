-- Table dump for debugging: DumpTable(t) writes the whole tree to DebugOut in one call.

function _Internal_DumpEntry(key, value, indent)
    local pad = string.rep(" ", indent)
    if type(value) == "table" then
        _accumulated_table_data = _accumulated_table_data .. pad .. tostring(key) .. " -> {\n"
        _Internal_DumpTable(value, indent + 2)
        _accumulated_table_data = _accumulated_table_data .. pad .. "}\n"
    else
        _accumulated_table_data = _accumulated_table_data .. pad .. tostring(key) .. " -> " ..
            tostring(value) .. "\n"
    end
end

-- Deep trees (and tables that contain themselves) stop at an indent of 10.
function _Internal_DumpTable(t, indent)
    if indent > 10 then
        _accumulated_table_data = _accumulated_table_data .. string.rep(" ", indent) .. "...\n"
        return
    end
    table.foreach(t, function(key, value) _Internal_DumpEntry(key, value, indent) end)
end

function DumpTable(t)
    _accumulated_table_data = "Dump Table: \n"
    _Internal_DumpTable(t, 2)
    DebugOut(_accumulated_table_data)
    _accumulated_table_data = ""
end

Dumptable = DumpTable

-- Support library of load specifications: a specification is a table of resource-name masks
-- ("images/menu", "-images/menu/old" excludes), nested tables and functions; the masks are
-- resolved by the loader's _AddFiles, GetNextFile, _StartAtlas and _EndAtlas.

function DoAddFiles(files, exclude, recursive)
    file = ""
    repeat
        file = GetNextFile(files, file, recursive)
        if file ~= "" then
            _AddFiles(file, exclude, false)
        end
    until file == ""
end

function CleanFiles(files)
    return (string.gsub(files, "%*$", ""))
end

function Add(files) DoAddFiles(CleanFiles(files), false, false) end
function AddTree(files) DoAddFiles(CleanFiles(files), false, true) end
function Exclude(files) DoAddFiles(CleanFiles(files), true, false) end
function ExcludeTree(files) DoAddFiles(CleanFiles(files), true, true) end

function AsAtlas(t)
    return function()
        _StartAtlas(t.name or "")
        Load(t)
        _EndAtlas()
    end
end

function HandleMask(mask)
    exclude = false
    if string.sub(mask, 1, 1) == "-" then
        mask = string.sub(mask, 2)
        exclude = true
    end
    mask = CleanFiles(mask)
    DoAddFiles(mask, exclude, true)
end

function Load(t)
    for _, element in ipairs(t) do
        if type(element) == "table" then
            Load(element)
        elseif type(element) == "function" then
            element()
        else
            HandleMask(tostring(element))
        end
    end
end

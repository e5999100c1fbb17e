-- The particle script library: every particle system runs it before its effect script.
-- Lua expressions over particle members and value nodes build operator trees (their
-- metatables make nodes instead of computing), which the system compiles into machine
-- instructions through CompileParam. Comparisons are built with fLess and friends because Lua
-- turns the results of < and <= into booleans.

kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

ValueMT = {}

function CreateValue(name, args)
    return setmetatable({ cmd = name, params = args }, ValueMT)
end

local function Operator(name)
    return function(...)
        return CreateValue(name, { ... })
    end
end

local operators = {
    __add = "add", __sub = "sub", __mul = "mul", __div = "div",
    __unm = "unm", __lt = "lt", __le = "le",
}

for field, name in pairs(operators) do
    ValueMT[field] = Operator(name)
end

-- A number key reads one component of the value (counted from 1).
ValueMT.__index = function(value, key)
    if type(key) == "number" then
        return CreateValue("vindex", { value, key })
    end
    return ValueMT[key]
end

for field, name in pairs(operators) do
    ParticleMemberMT[field] = Operator(name)
end

-- A number key reads one float of the member (or data source), counted from 1.
ParticleMemberMT.__index = function(member, key)
    if type(key) == "number" then
        local offset = GetParticleMemberParts(member)
        return CreateValue("index", { offset, key })
    end
    return ParticleMemberMT[key]
end

local function CompileAssign(member, value)
    local offset, size = GetParticleMemberParts(member)
    CompileParameters({ CreateValue("assign", { value, offset, size }) })
end

-- Every new particle gets the value written into the member.
ParticleMemberMT.Init = function(member, value)
    CompileAssign(member, value)
    AccumulateInitStream()
end

-- Every frame the value is written into the member.
ParticleMemberMT.Anim = function(member, value)
    CompileAssign(member, value)
    AccumulateAnimStream()
end

function fGreater(a, b)
    return fLess(b, a)
end

function fGreaterEqual(a, b)
    return fLessEqual(b, a)
end

function Init(statement)
    CompileParameters({ statement })
    AccumulateAnimStream()
end

function Anim(statement)
    CompileParameters({ statement })
    AccumulateAnimStream()
end

function CompileParameters(list)
    local sizes = {}
    for i = 1, #list do
        sizes[i] = CompileParam(list[i])
    end
    return sizes
end

function Spawn(num)
    CreateParticles(num)
    Create()
end

function Value(x)
    return setmetatable({ x }, ValueMT)
end

function Vec2(x, y)
    return setmetatable({ x, y }, ValueMT)
end

function Vec3(x, y, z)
    return setmetatable({ x, y, z }, ValueMT)
end

function Color(r, g, b, a)
    return setmetatable({ r, g, b, a }, ValueMT)
end

function SetBlendMode(mode)
    SetRendererOption1(kBlendMode, mode)
end

-- Turns a rate in particles per second into whole particles per call.
function NewParticleGenerator()
    local accumulator = 0
    return function(PPS, ms)
        accumulator = accumulator + ms
        local n = math.floor(accumulator / 1000 * PPS)
        accumulator = accumulator - math.floor(n * 1000 / PPS)
        return n
    end
end

-- False until the seconds have run out, true from then on.
function NewTimeout(seconds)
    local remaining = seconds
    return function(elapsed)
        if remaining < 0 then
            return true
        end
        remaining = remaining - elapsed
        return false
    end
end

function SetTexture(texture)
    _SetTexture(texture)
end

function RequireVelocity()
    if pVelocity == nil then
        pVelocity = Allocate(2)
    end
end

-- Every frame the velocity grows by (0, accel) times the time step in seconds.
function SetUpGravity(accel)
    RequireVelocity()
    pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

function Update()
end

-- Hooks for an effect editor: each passes its default through.
function GUI_Slider(default) return default end
function GUI_Texture(default) return default end
function GUI_Select(default) return default end
function GUI_PickTexture(default) return default end
function GUI_ColorPick(r, g, b, a) return r, g, b, a end
function GUI_Graph(t) return t end

\version "2.24.0"
% Game track 1, "恒久平和" (music/track03.ogg): calm and hopeful.
% F major, 3/4, crotchet = 80. Flute and oboe over harp, slow strings and cello.
% Form: intro (harp alone, from silence) – A (flute) – B (oboe, D minor) – A's second phrase
% (flute and oboe in thirds) – coda on the harp's opening chords, dying away.

global = { \key f \major \time 3/4 \tempo 4 = 80 \partial 4 r4 }

flute = \relative c'' {
  R2.*4
  % A
  c2\mp a4 | f'2 e4 | d2 c4 | a2. | bes2 c4 | d2 e4 | f4 e d | c2. |
  c2 a4 | f'2 g4 | a2 g4 | f4 d2 | bes4 c d | c4 a f | g2 a4 | f2. |
  % B
  R2.*16
  % A, second phrase
  c'2\mf a4 | f'2 g4 | a2 g4 | f4 d2 | bes4 c d | c4 a f | g2.~ | g2 a4 |
  f2.\p | R2.*3 | r2
}

oboe = \relative c'' {
  R2.*4
  R2.*16
  % B
  d2\mp e4 | f2 d4 | e2 c4 | a2. | bes2 c4 | d4 c bes | a2 g4 | a2. |
  d2 e4 | f2 g4 | a2 f4 | d2. | e2 f4 | g4 f e | e2.~ | e2. |
  % A, second phrase, a third below
  a,2\mp f4 | d'2 e4 | f2 e4 | d4 bes2 | g4 a bes | a4 f c | e2.~ | e2 e4 |
  c2.\p | R2.*3 | r2
}

harp = {
  f4\mp c' a' | f4 c' a' | d4 a f' | c4 g e' |
  f4 c' a' | d4 a f' | bes,4 f d' | f4 c' a' | g,4 d bes | c4 g e' | bes,4 f d' | c4 g e' |
  f4 c' a' | d4 a f' | f4 c' a' | bes,4 f d' | g,4 d bes | f4 c' a' | c4 g bes | f4 c' a' |
  d4 a f' | d4 a f' | c4 g e' | a,4 e c' | bes,4 f d' | bes,4 f d' | f4 c' a' | a,4 e cis' |
  d4 a f' | d4 a f' | f4 c' a' | bes,4 f d' | c4 g e' | c4 g e' | c4 g e' | c4 g bes |
  f4 c' a' | d4 a f' | f4 c' a' | bes,4 f d' | g,4 d bes | f4 c' a' | c4 g e' | c4 g bes |
  f4\p c' a' | d4 a f' | bes,4 f d' | f4\pp c' a' | r2
}

strings = \chordmode {
  f2.\pp f2. d2.:m c2.
  f2.\p d2.:m bes2. f2. g2.:m c2. bes2. c2.
  f2. d2.:m f2. bes2. g2.:m f2. c2.:7 f2.
  d2.:m d2.:m c2. a2.:m bes2. bes2. f2. a2.
  d2.:m d2.:m f2. bes2. c2. c2. c2. c2.:7
  f2.\mp d2.:m f2. bes2. g2.:m f2. c2. c2.:7
  f2.\p d2.:m bes2. f2.\pp r2
}

cello = \relative c {
  R2.*4
  f2.\p | d | bes | f' | g, | c | bes | c |
  f2. | d | f | bes, | g | f' | c | f |
  d2. | d | c | a | bes | bes | f' | a, |
  d2. | d | f | bes, | c | c | c | c |
  f2.\mp | d | f | bes, | g | f' | c | c |
  f2.\p | d | bes | f'\pp | r2
}

\score {
  <<
    \new Staff \with { midiInstrument = "flute" } { \global \flute }
    \new Staff \with { midiInstrument = "oboe" } { \global \oboe }
    \new Staff \with { midiInstrument = "orchestral harp" } { \global \harp }
    \new Staff \with { midiInstrument = "string ensemble 2" midiMaximumVolume = #0.6 } { \global \strings }
    \new Staff \with { midiInstrument = "cello" midiMaximumVolume = #0.7 } { \clef bass \global \cello }
  >>
  \midi { }
}

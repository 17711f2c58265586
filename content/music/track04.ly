\version "2.24.0"
% Game track 2, "平和へ向けて" (music/track04.ogg): gentle, rising.
% G major, 6/8, dotted crotchet = 56. Clarinet over piano, strings and pizzicato basses.
% Form: intro (piano, from silence) – A (G) – A's first phrase a tone higher (A major) – a bridge
% falling back to D – A's second phrase in G – coda that settles on G and leads to the opening.

global = { \key g \major \time 6/8 \tempo 4. = 56 \partial 8 r8 }

melodyOne = \relative c'' {
  d4. g,4 a8 | b4. d4 e8 | d4 b8 a4 g8 | a4.~ a4 r8 |
  b4. c4 d8 | e4. g4 fis8 | e4 d8 c4 a8 | d4.~ d4 r8 |
}
melodyTwo = \relative c'' {
  d4. e4 fis8 | g4. d4 b8 | c4 b8 a4 g8 | fis4. a4 r8 |
  g4 a8 b4 c8 | d4 e8 d4 c8 | b4. a4. | g4.~ g4 r8 |
}
changesOne = \chordmode { g2. e2.:m g2. d2. g2. c2. a2.:m d2. }
changesTwo = \chordmode { g2. e2.:m a2.:m d2. c2. g2. a4.:m d4.:7 g2. }
chordsOne = \chordmode { g4. g e:m e:m g g d d g g c c a:m a:m d d }
chordsTwo = \chordmode { g4. g e:m e:m a:m a:m d d c c g g a:m d:7 g g }
bassOne = { g,4 r8 d4 r8 | e,4 r8 b,4 r8 | g,4 r8 d4 r8 | d4 r8 a,4 r8 |
            g,4 r8 d4 r8 | c4 r8 g,4 r8 | a,4 r8 e4 r8 | d4 r8 a,4 r8 | }
bassTwo = { g,4 r8 d4 r8 | e,4 r8 b,4 r8 | a,4 r8 e4 r8 | d4 r8 a,4 r8 |
            c4 r8 g,4 r8 | g,4 r8 d4 r8 | a,4 r8 d4 r8 | g,4 r8 d4 r8 | }

clarinet = {
  R2.*2
  \melodyOne \melodyTwo
  \transpose g a \melodyOne
  \relative c'' { e4. d4 c8 | c4. b4 a8 | a4. b4 c8 | d4.~ d4 r8 | }
  \melodyTwo
  \relative c'' { R2. | d4.\p b4 a8 | g2.~ | g4. r4 }
}

piano = \chordmode {
  g4.\p g c c
  \chordsOne \chordsTwo
  \transpose g a \chordsOne
  c4. c a:m a:m d d d:7 d:7
  \chordsTwo
  g4.\p g c c g g g\pp r4
}

strings = \chordmode {
  R2.*2
  \changesOne\pp\< \changesTwo\mp
  \transpose g a \changesOne
  c2.\mf a2.:m d2. d2.:7
  \changesTwo
  g2.\p c2. g2.\pp g4. r4
}

pizz = {
  R2.*2
  \bassOne \bassTwo
  \transpose g a \bassOne
  { c4 r8 g,4 r8 | a,4 r8 e4 r8 | d4 r8 a,4 r8 | d4 r8 c4 r8 | }
  \bassTwo
  { g,4 r8 d4 r8 | c4 r8 g,4 r8 | g,4 r8 r4 r8 | r4. r4 }
}

\score {
  <<
    \new Staff \with { midiInstrument = "clarinet" } { \global \clarinet }
    \new Staff \with { midiInstrument = "acoustic grand" midiMaximumVolume = #0.6 } { \global \piano }
    \new Staff \with { midiInstrument = "string ensemble 1" midiMaximumVolume = #0.55 } { \global \strings }
    \new Staff \with { midiInstrument = "pizzicato strings" midiMaximumVolume = #0.75 } { \clef bass \global \pizz }
  >>
  \midi { }
}

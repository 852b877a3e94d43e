<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of an own advert: its address, phones and note, and its sale mark ("act_id")
     for the sale-mark box, whose items are the sale states. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*">
    <adapters>
      <adapter control="eAddr">
        <xsl:attribute name="text">
          <!-- The street named from the list or typed in; an imported advert brings its own. -->
          <xsl:variable name="street" select="(street_name | street_text)[string(.)][1]"/>
          <xsl:value-of select="$street"/>
          <xsl:if test="string($street) and string(bldaddr)">, </xsl:if>
          <xsl:if test="string(bldaddr)">д. <xsl:value-of select="bldaddr"/></xsl:if>
        </xsl:attribute>
      </adapter>
      <adapter control="cbPhones" id="0">
        <item id="0" caption="{phones}"/>
      </adapter>
      <adapter control="mmComment" text="{cm}"/>
      <adapter control="cbSaleMark">
        <xsl:attribute name="id">
          <xsl:choose>
            <xsl:when test="act_id = 3 or act_id = 4"><xsl:value-of select="act_id"/></xsl:when>
            <xsl:when test="act_id = 1">1</xsl:when>
            <xsl:otherwise>0</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
        <item id="0" caption=""/>
        <item id="1" caption="продается"/>
        <item id="3" caption="аванс/задаток"/>
        <item id="4" caption="продана"/>
      </adapter>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
